/*
 * Turns shapes and glyph quads into vertices, indices and draw commands in a DrawList2D. Both
 * triangles() and glyphs() first call use(), which extends the last command or opens a new one for
 * the current texture and clip, and then append exactly the number of indices they announced.
 * Commands refer to ranges of the shared index buffer, so the order of the calls is the order of
 * the geometry.
 */
#include "ui/DrawBuilder.h"

#include <algorithm>

namespace dl {

void DrawBuilder::use(const Texture2D* texture, std::uint32_t new_indices) {
    const std::uint32_t id = texture ? texture->id : 0;
    auto& cmds = list_.commands;
    // Continuing is allowed only when the last command's range ends exactly where the index buffer
    // ends; otherwise the new indices would not be contiguous with it. Untextured shapes use id 0,
    // so alternating shapes and text opens a command each time.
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
    // Drops an incomplete last triangle: 7 points draw as 6.
    count -= count % 3;
    // Must run before the index buffer grows, because use() takes the buffer's current size as the
    // start of a new command.
    use(nullptr, static_cast<std::uint32_t>(count));
    // Grown once per shape, then written in place: a HUD's shapes are thousands of vertices a frame.
    const std::size_t first = list_.vertices.size(), first_index = list_.indices.size();
    list_.vertices.resize(first + count);
    list_.indices.resize(first_index + count);
    // Taken after the resize, which may move the storage.
    Vertex2D* v = list_.vertices.data() + first;
    std::uint32_t* idx = list_.indices.data() + first_index;
    const auto base = static_cast<std::uint32_t>(first);
    for (std::size_t i = 0; i < count; ++i) {
        v[i] = {m.apply(points[i]), {0, 0}, color};
        idx[i] = base + static_cast<std::uint32_t>(i);
    }
}

void DrawBuilder::glyphs(const Texture2D& atlas, const std::vector<GlyphQuad>& quads, Vec2 origin, const Affine2D& axes,
                         Color color) {
    if (quads.empty() || color.a <= 0) return;
    use(&atlas, static_cast<std::uint32_t>(quads.size() * 6));
    // Converts glyph positions in atlas pixels to the 0..1 texture range: u0 = 128 in a 512-wide
    // atlas gives 0.25.
    const float iw = 1.0f / static_cast<float>(atlas.width), ih = 1.0f / static_cast<float>(atlas.height);
    const std::size_t first = list_.vertices.size(), first_index = list_.indices.size();
    list_.vertices.resize(first + quads.size() * 4);
    list_.indices.resize(first_index + quads.size() * 6);
    Vertex2D* v = list_.vertices.data() + first;
    std::uint32_t* idx = list_.indices.data() + first_index;
    auto base = static_cast<std::uint32_t>(first);
    for (const GlyphQuad& q : quads) {
        const float u0 = static_cast<float>(q.u0) * iw, u1 = static_cast<float>(q.u1) * iw;
        const float v0 = static_cast<float>(q.v0) * ih, v1 = static_cast<float>(q.v1) * ih;
        *v++ = {origin + axes.apply_linear({q.x0, q.y0}), {u0, v0}, color};
        *v++ = {origin + axes.apply_linear({q.x1, q.y0}), {u1, v0}, color};
        *v++ = {origin + axes.apply_linear({q.x1, q.y1}), {u1, v1}, color};
        *v++ = {origin + axes.apply_linear({q.x0, q.y1}), {u0, v1}, color};
        // Four shared corners make two triangles along the first-to-third diagonal; with base 8
        // the indices are 8, 9, 10 and 8, 10, 11.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) *idx++ = base + k;
        base += 4;
    }
}

}  // namespace dl
