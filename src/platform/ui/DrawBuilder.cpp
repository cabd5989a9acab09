#include "ui/DrawBuilder.h"

#include <algorithm>

namespace dl {

void DrawBuilder::use(const Texture2D* texture, std::uint32_t new_indices) {
    const std::uint32_t id = texture ? texture->id : 0;
    auto& cmds = list_.commands;
    const bool same = !cmds.empty() && cmds.back().texture == id && cmds.back().clip_x == clip_.x &&
                      cmds.back().clip_y == clip_.y && cmds.back().clip_w == clip_.w && cmds.back().clip_h == clip_.h &&
                      cmds.back().first_index + cmds.back().index_count == list_.indices.size();
    if (!same) {
        DrawCommand2D c;
        c.texture = id;
        c.first_index = static_cast<std::uint32_t>(list_.indices.size());
        c.clip_x = clip_.x;
        c.clip_y = clip_.y;
        c.clip_w = clip_.w;
        c.clip_h = clip_.h;
        cmds.push_back(c);
        if (texture && std::find(list_.textures.begin(), list_.textures.end(), texture) == list_.textures.end())
            list_.textures.push_back(texture);
    }
    cmds.back().index_count += new_indices;
}

void DrawBuilder::triangles(const Affine2D& m, const Vec2* points, std::size_t count, Color color) {
    if (count < 3 || color.a <= 0) return;
    count -= count % 3;
    use(nullptr, static_cast<std::uint32_t>(count));
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        list_.vertices.push_back({m.apply(points[i]), {0, 0}, color});
        list_.indices.push_back(base + static_cast<std::uint32_t>(i));
    }
}

void DrawBuilder::glyphs(const Texture2D& atlas, const std::vector<GlyphQuad>& quads, Vec2 origin, const Affine2D& axes,
                         Color color) {
    if (quads.empty() || color.a <= 0) return;
    use(&atlas, static_cast<std::uint32_t>(quads.size() * 6));
    const float iw = 1.0f / static_cast<float>(atlas.width), ih = 1.0f / static_cast<float>(atlas.height);
    auto& v = list_.vertices;
    auto& idx = list_.indices;
    for (const GlyphQuad& q : quads) {
        const auto base = static_cast<std::uint32_t>(v.size());
        const float u0 = static_cast<float>(q.u0) * iw, u1 = static_cast<float>(q.u1) * iw;
        const float v0 = static_cast<float>(q.v0) * ih, v1 = static_cast<float>(q.v1) * ih;
        v.push_back({origin + axes.apply_linear({q.x0, q.y0}), {u0, v0}, color});
        v.push_back({origin + axes.apply_linear({q.x1, q.y0}), {u1, v0}, color});
        v.push_back({origin + axes.apply_linear({q.x1, q.y1}), {u1, v1}, color});
        v.push_back({origin + axes.apply_linear({q.x0, q.y1}), {u0, v1}, color});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace dl
