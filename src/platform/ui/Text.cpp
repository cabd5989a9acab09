/*
 * Turns text settings into pixel-sized layout parameters and draws the resulting glyph mesh
 * through a rect's transform. Text::draw refreshes its stored mesh for the current rect and hands
 * it to draw_text_mesh, which emits shadow, outline and fill from back to front. text_params
 * serves both drawing and measuring, so the two work from the same layout inputs.
 */
#include "ui/Text.h"

#include <cmath>

#include "core/Registry.h"
#include "ui/DrawBuilder.h"
#include "ui/FontFolder.h"
#include "ui/GlyphAtlas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

namespace dl {

TextLayoutParams text_params(const UiRect& rect, Vec2 box_units, float font_size, bool bold, TextAlign alignment,
                             bool wrap, float line_spacing, float outline_width) {
    const float s = rect.canvas_scale();
    TextLayoutParams p;
    // Layout works in whole pixels: font size 20 at canvas scale 1.5 becomes 30.
    p.pixel_size = static_cast<int>(std::lround(font_size * s));
    p.bold = bold;
    p.alignment = alignment;
    p.box_width = static_cast<int>(std::lround(box_units.x * s));
    p.box_height = static_cast<int>(std::lround(box_units.y * s));
    p.wrap = wrap;
    p.line_spacing = line_spacing;
    // A requested outline never rounds away: width 1 at scale 0.3 still gets one pixel.
    p.outline_px = outline_width > 0 ? std::max(1, static_cast<int>(std::lround(outline_width * s))) : 0;
    p.font_generation = font_generation();
    return p;
}

void draw_text_mesh(DrawBuilder& out, const TextMesh& mesh, const UiRect& rect, Vec2 offset_units, Color color,
                    Color outline_color, bool shadow, Color shadow_color, Vec2 shadow_offset) {
    if (!mesh.atlas()) return;
    const Affine2D& m = rect.to_window();
    const float s = rect.canvas_scale();
    // Pixel offsets turn with the rect but are not scaled again.
    const Affine2D axes{m.a / s, m.b / s, m.c / s, m.d / s, 0, 0};
    Vec2 origin = m.apply(offset_units);
    // Glyph images blur when drawn between pixels, so an axis-aligned rect has its origin snapped;
    // a turned one keeps its fractions.
    if (m.axis_aligned()) origin = {std::round(origin.x), std::round(origin.y)};
    const Texture2D& tex = mesh.atlas()->texture();
    if (shadow) {
        // The offset is scaled to pixels here, as axes only turns it.
        const Vec2 o = origin + axes.apply_linear(shadow_offset * s);
        // The outline casts a shadow too, so the shadow has the full silhouette of the text.
        if (!mesh.outline().empty()) out.glyphs(tex, mesh.outline(), o, axes, shadow_color);
        out.glyphs(tex, mesh.fill(), o, axes, shadow_color);
    }
    if (!mesh.outline().empty()) out.glyphs(tex, mesh.outline(), origin, axes, outline_color);
    out.glyphs(tex, mesh.fill(), origin, axes, color);
}

bool Text::update_layout(const UiRect& rect) {
    return mesh_.update(text, text_params(rect, rect.rect_size(), font_size, bold, alignment, wrap, line_spacing,
                                          outline ? outline_width : 0));
}

Vec2 Text::text_size() const {
    const UiRect* rect = get_component<UiRect>();
    if (!rect || !rect->laid_out() || rect->canvas_scale() <= 0) return {};
    // Measured on a mesh of its own: a query never disturbs the cached layout that is drawn.
    TextMesh measured;
    measured.update(text, text_params(*rect, rect->rect_size(), font_size, bold, alignment, wrap, line_spacing,
                                      outline ? outline_width : 0));
    // The mesh is measured in pixels, so 300 at scale 1.5 returns 200 units. The scale check above
    // guards this division.
    return measured.extent() / rect->canvas_scale();
}

void Text::draw(DrawBuilder& out, const UiRect& rect) {
    update_layout(rect);
    Color oc = outline_color;
    // Multiplying the alphas lets color.a fade the text as a whole: at 0.5, an opaque outline is
    // drawn at 0.5 as well.
    oc.a *= color.a;
    Color sc = shadow_color;
    sc.a *= color.a;
    draw_text_mesh(out, mesh_, rect, {0, 0}, color, oc, shadow, sc, shadow_offset);
}

}  // namespace dl

DL_COMPONENT_AS(dl::Text, Text) {
    DL_REGISTER_FIELDS(DL_TEXT_FIELDS);
    t.property<bool>("enabled", &dl::Component::enabled, &dl::Component::set_enabled);
    t.property<dl::Vec2>("text_size", &dl::Text::text_size, nullptr);
}
