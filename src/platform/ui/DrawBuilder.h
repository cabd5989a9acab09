#pragma once
// Appends UI geometry to a DrawList2D, merging consecutive triangles that share a texture and a
// scissor into one command.
#include "render/DrawList2D.h"
#include "ui/Affine2D.h"
#include "ui/TextMesh.h"

namespace dl {

class DrawBuilder {
public:
    explicit DrawBuilder(DrawList2D& list) : list_(list) {}

    void set_clip(const ClipRect& clip) { clip_ = clip; }
    const ClipRect& clip() const { return clip_; }

    // Untextured triangles: `points` in a local frame carried to window pixels by `to_window`,
    // three per triangle.
    void triangles(const Affine2D& to_window, const Vec2* points, std::size_t count, Color color);
    // Glyph quads in pixels relative to `origin` (window pixels); `axes` carries pixel offsets to
    // window pixels (rotation only, no scale).
    void glyphs(const Texture2D& atlas, const std::vector<GlyphQuad>& quads, Vec2 origin, const Affine2D& axes,
                Color color);

private:
    // Starts or continues the command for this texture and the current clip.
    void use(const Texture2D* texture, std::uint32_t new_indices);
    DrawList2D& list_;
    ClipRect clip_;
};

}  // namespace dl
