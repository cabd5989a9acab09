/*
 * Draws a shape, optionally cut to a fill amount, from triangles kept until a setting or the size
 * changes. draw() calls geometry() first, because that call also refreshes the padlock triangles
 * read next. hit() uses the shape and size alone, so a partly filled image still hits over its
 * whole shape.
 */
#include "ui/Image.h"

#include <algorithm>

#include "core/Registry.h"
#include "ui/DrawBuilder.h"
#include "ui/UiRect.h"

namespace dl {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

const std::vector<Vec2>& Image::geometry(Vec2 size) {
    const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
    // The clamped fill goes into the key, so amounts of 1 and 1.5 share one cached result.
    const Key key{shape, size, corner_radius, ring_thickness, fill, fill_method, fill_origin, fill_clockwise, padlock};
    if (cached_ && key == key_) return triangles_;
    key_ = key;
    cached_ = true;
    triangles_.clear();
    append_shape({shape, size, corner_radius, ring_thickness}, triangles_);
    clip_to_fill(triangles_, size, {fill_method, fill, fill_origin, fill_clockwise});
    padlock_.clear();
    if (padlock) append_padlock(size, std::min(size.x, size.y) * 0.55f, padlock_);
    return triangles_;
}

void Image::draw(DrawBuilder& out, const UiRect& rect) {
    const auto& tris = geometry(rect.rect_size());
    const Color c = multiply(color, tint_);
    out.triangles(rect.to_window(), tris.data(), tris.size(), c);
    // The padlock ignores the image's colour and tint but takes their combined alpha, so it fades
    // with the image.
    if (!padlock_.empty())
        out.triangles(rect.to_window(), padlock_.data(), padlock_.size(), multiply(padlock_color, {1, 1, 1, c.a}));
}

bool Image::hit(Vec2 p, Vec2 size) const {
    if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return false;
    if (shape != ImageShape::circle && shape != ImageShape::ring) return true;
    const float rx = size.x * 0.5f, ry = size.y * 0.5f;
    if (rx <= 0 || ry <= 0) return false;
    const float dx = (p.x - rx) / rx, dy = (p.y - ry) / ry;
    // Dividing by the radii turns the ellipse into a unit circle: in a 100 x 50 rect, (75, 25)
    // gives 0.25 and hits, while (95, 45) gives 1.45 and misses. A ring's hole hits too.
    return dx * dx + dy * dy <= 1;
}

}  // namespace dl

DL_COMPONENT_AS(dl::Image, Image) {
    DL_REGISTER_FIELDS(DL_IMAGE_FIELDS);
    t.property<bool>("enabled", &dl::Component::enabled, &dl::Component::set_enabled);
}
