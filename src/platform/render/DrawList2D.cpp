#include "render/DrawList2D.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {

// The six indices of a quad (two triangles over four corners) that together fill the window.
bool quad_fills(const DrawList2D& list, std::size_t first, float width, float height) {
    constexpr float kSlack = 0.5f;
    float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f;
    for (std::size_t i = first; i < first + 6; ++i) {
        const std::uint32_t v = list.indices[i];
        if (v >= list.vertices.size()) return false;
        const Vertex2D& p = list.vertices[v];
        if (!(p.color.a >= 1)) return false;
        min_x = std::min(min_x, p.position.x);
        min_y = std::min(min_y, p.position.y);
        max_x = std::max(max_x, p.position.x);
        max_y = std::max(max_y, p.position.y);
    }
    if (min_x > kSlack || min_y > kSlack || max_x < width - kSlack || max_y < height - kSlack) return false;
    // Every corner on the box's corners, and the two triangles not the same half: an upright
    // rectangle, which then covers the box exactly.
    int corners = 0;
    for (std::size_t i = first; i < first + 6; ++i) {
        const Vec2 p = list.vertices[list.indices[i]].position;
        const bool on_x = std::abs(p.x - min_x) < 1e-3f || std::abs(p.x - max_x) < 1e-3f;
        const bool on_y = std::abs(p.y - min_y) < 1e-3f || std::abs(p.y - max_y) < 1e-3f;
        if (!on_x || !on_y) return false;
        corners |= 1 << ((std::abs(p.x - max_x) < 1e-3f ? 1 : 0) + (std::abs(p.y - max_y) < 1e-3f ? 2 : 0));
    }
    if (corners != 0xF) return false;
    // Each triangle has three distinct corners of the four; the two share the diagonal.
    auto key = [&](std::size_t i) {
        const Vec2 p = list.vertices[list.indices[i]].position;
        return (std::abs(p.x - max_x) < 1e-3f ? 1 : 0) + (std::abs(p.y - max_y) < 1e-3f ? 2 : 0);
    };
    for (std::size_t t = first; t < first + 6; t += 3) {
        const int a = key(t), b = key(t + 1), c = key(t + 2);
        if (a == b || b == c || a == c) return false;
    }
    const int missing0 = 6 - key(first) - key(first + 1) - key(first + 2);
    const int missing1 = 6 - key(first + 3) - key(first + 4) - key(first + 5);
    // Opposite corners missing: the halves on either side of one diagonal.
    return missing0 + missing1 == 3 && missing0 != missing1;
}

}  // namespace

bool covers_window(const DrawList2D& list, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    for (const DrawCommand2D& c : list.commands) {
        if (c.texture != 0 || c.clip_w != 0) continue;
        const std::size_t end = std::min<std::size_t>(list.indices.size(), std::size_t{c.first_index} + c.index_count);
        for (std::size_t i = c.first_index; i + 6 <= end; i += 6)
            if (quad_fills(list, i, static_cast<float>(width), static_cast<float>(height))) return true;
    }
    return false;
}

DrawList2D& ui_draw_list() {
    static DrawList2D list;
    return list;
}

}  // namespace dl
