/*
 * Builds triangle lists for simple shapes and cuts them down to a partial fill. append_shape and
 * append_padlock compose rects, arc bands and arrows as plain point triples, with no index list,
 * and add them to the caller's vector. clip_to_fill turns the fill into half planes, clips each
 * triangle against them and replaces the vector's contents with the pieces.
 */
#include "ui/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

void quad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Splits along the a-c diagonal, so the corners must come in order round the outline.
    out.insert(out.end(), {a, b, c, a, c, d});
}

void rect(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
    quad(out, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
}

// A radius of 50 gives 30 segments; small radii still get 8 and large ones stop at 64.
int segments_for(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 8, 64); }

// An elliptic arc band between inner and outer radii (inner 0 gives a pie), angles in radians
// measured from +x toward +y (clockwise on screen).
void arc(std::vector<Vec2>& out, Vec2 c, Vec2 outer, Vec2 inner, float a0, float a1, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        // Computed just as the next step computes its t0, so neighbouring pieces share an edge
        // exactly and leave no crack.
        const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(t0), std::sin(t0)}, d1{std::cos(t1), std::sin(t1)};
        const Vec2 o0{c.x + d0.x * outer.x, c.y + d0.y * outer.y}, o1{c.x + d1.x * outer.x, c.y + d1.y * outer.y};
        if (inner.x <= 0 || inner.y <= 0) {
            out.insert(out.end(), {c, o0, o1});
        } else {
            const Vec2 i0{c.x + d0.x * inner.x, c.y + d0.y * inner.y}, i1{c.x + d1.x * inner.x, c.y + d1.y * inner.y};
            quad(out, i0, o0, o1, i1);
        }
    }
}

void rounded_rect(std::vector<Vec2>& out, float x0, float y0, float x1, float y1, float r) {
    // Half the shorter side is the limit, so opposite corners cannot overlap: a 100 by 20 box
    // asked for radius 12 gets 10.
    r = std::clamp(r, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
    if (r <= 0.01f) return rect(out, x0, y0, x1, y1);
    // One full-height middle column and two side strips leave just the four corner squares open,
    // which the quarter pies below fill.
    rect(out, x0 + r, y0, x1 - r, y1);
    rect(out, x0, y0 + r, x0 + r, y1 - r);
    rect(out, x1 - r, y0 + r, x1, y1 - r);
    // A corner is a quarter turn and takes a quarter of a circle's segments, but at least 3:
    // radius 12 gives 8 / 4 = 2, raised to 3.
    const int n = std::max(3, segments_for(r) / 4);
    arc(out, {x1 - r, y0 + r}, {r, r}, {}, -kPi * 0.5f, 0, n);
    arc(out, {x1 - r, y1 - r}, {r, r}, {}, 0, kPi * 0.5f, n);
    arc(out, {x0 + r, y1 - r}, {r, r}, {}, kPi * 0.5f, kPi, n);
    arc(out, {x0 + r, y0 + r}, {r, r}, {}, kPi, kPi * 1.5f, n);
}

// An arrow pointing to +x in a unit box, mapped by `map`.
template <class Map>
void arrow(std::vector<Vec2>& out, Map map) {
    const Vec2 head[3] = {{0.45f, 0.0f}, {1.0f, 0.5f}, {0.45f, 1.0f}};
    out.insert(out.end(), {map(head[0]), map(head[1]), map(head[2])});
    // The shaft ends at 0.46, just past the back of the head at 0.45, so the two overlap a little
    // instead of showing a seam.
    quad(out, map({0.0f, 0.32f}), map({0.46f, 0.32f}), map({0.46f, 0.68f}), map({0.0f, 0.68f}));
}

// Sutherland-Hodgman: keeps the side of the line where dot(n, p) >= d.
void clip_polygon(std::vector<Vec2>& poly, Vec2 n, float d, std::vector<Vec2>& scratch) {
    scratch.clear();
    const std::size_t count = poly.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % count];
        const float da = n.x * a.x + n.y * a.y - d, db = n.x * b.x + n.y * b.y - d;
        if (da >= 0) scratch.push_back(a);
        // An edge that changes sides adds its crossing point. With da 3 and db -1, t is 3 / 4.
        // Since one distance is negative and the other is not, the divisor cannot be zero.
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            scratch.push_back(a + (b - a) * t);
        }
    }
    poly.swap(scratch);
}

// The normal need not have unit length: clipping uses only the sign of dot(n, p) - d and the ratio
// of two such distances.
struct HalfPlane {
    Vec2 n;
    float d;
};

// Clips every triangle against the planes (a convex region) and appends the pieces.
void clip_triangles(const std::vector<Vec2>& tris, const HalfPlane* planes, int plane_count, std::vector<Vec2>& out) {
    std::vector<Vec2> poly, scratch;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        poly.assign(tris.begin() + static_cast<std::ptrdiff_t>(t), tris.begin() + static_cast<std::ptrdiff_t>(t) + 3);
        for (int p = 0; p < plane_count && poly.size() >= 3; ++p) clip_polygon(poly, planes[p].n, planes[p].d, scratch);
        // A triangle cut by half planes stays convex, so a fan from its first point covers it:
        // five points make three triangles. Fewer than three points add nothing, and testing i + 1
        // against the size avoids an unsigned underflow when the polygon is empty.
        for (std::size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
    }
}

}  // namespace

void append_shape(const ShapeParams& p, std::vector<Vec2>& out) {
    const float w = p.size.x, h = p.size.y;
    if (w <= 0 || h <= 0) return;
    const Vec2 c{w * 0.5f, h * 0.5f};
    switch (p.shape) {
        case ImageShape::rectangle: rect(out, 0, 0, w, h); break;
        case ImageShape::rounded_rectangle: rounded_rect(out, 0, 0, w, h, p.corner_radius); break;
        case ImageShape::circle: arc(out, c, c, {}, 0, 2 * kPi, segments_for(std::max(w, h) * 0.5f)); break;
        case ImageShape::ring: {
            // Thickness 0.2 puts the inner edge at 0.8 of the radius. Thickness 1 makes the inner
            // radius 0, which arc draws as a full disc.
            const float k = 1 - std::clamp(p.ring_thickness, 0.01f, 1.0f);
            arc(out, c, c, c * k, 0, 2 * kPi, segments_for(std::max(w, h) * 0.5f));
            break;
        }
        case ImageShape::arrow_right: arrow(out, [&](Vec2 u) { return Vec2{u.x * w, u.y * h}; }); break;
        case ImageShape::arrow_left: arrow(out, [&](Vec2 u) { return Vec2{(1 - u.x) * w, u.y * h}; }); break;
        // The vertical arrows swap the axes: the tip at (1, 0.5) lands in the middle of the bottom
        // edge here, and of the top edge for arrow_up.
        case ImageShape::arrow_down: arrow(out, [&](Vec2 u) { return Vec2{u.y * w, u.x * h}; }); break;
        case ImageShape::arrow_up: arrow(out, [&](Vec2 u) { return Vec2{u.y * w, (1 - u.x) * h}; }); break;
    }
}

void append_padlock(Vec2 size, float extent, std::vector<Vec2>& out) {
    const float s = extent;
    const float x0 = (size.x - s * 0.8f) * 0.5f, y0 = (size.y - s) * 0.5f;
    // Body: the lower 60%.
    rounded_rect(out, x0, y0 + s * 0.4f, x0 + s * 0.8f, y0 + s, s * 0.1f);
    // Shackle: a half ring over the body with short legs down to it.
    const Vec2 c{x0 + s * 0.4f, y0 + s * 0.3f};
    const float outer = s * 0.28f, inner = s * 0.17f;
    arc(out, c, {outer, outer}, {inner, inner}, kPi, 2 * kPi, 12);
    // The legs end at 0.42 of the extent, slightly inside the body that starts at 0.4, so no gap
    // shows between them.
    rect(out, c.x - outer, c.y, c.x - inner, y0 + s * 0.42f);
    rect(out, c.x + inner, c.y, c.x + outer, y0 + s * 0.42f);
}

void clip_to_fill(std::vector<Vec2>& tris, Vec2 size, const FillParams& fill) {
    if (fill.amount >= 1) return;
    if (fill.amount <= 0) {
        tris.clear();
        return;
    }
    std::vector<Vec2> out;
    const float a = fill.amount;
    switch (fill.method) {
        case FillMethod::horizontal: {
            // Filling from the left keeps x <= width * a, negated to fit the >= form. A width of
            // 200 at 0.25 keeps 0..50 from the left or 150..200 from the right.
            const HalfPlane plane = fill.origin == 1 ? HalfPlane{{1, 0}, size.x * (1 - a)} : HalfPlane{{-1, 0}, -size.x * a};
            clip_triangles(tris, &plane, 1, out);
            break;
        }
        case FillMethod::vertical: {
            // With y down, filling from the bottom keeps the larger y values: a height of 100 at
            // 0.3 keeps 70..100.
            const HalfPlane plane = fill.origin == 1 ? HalfPlane{{0, -1}, -size.y * a} : HalfPlane{{0, 1}, size.y * (1 - a)};
            clip_triangles(tris, &plane, 1, out);
            break;
        }
        case FillMethod::radial: {
            // The shown wedge, split into pieces of at most 90 degrees so each is convex. Angles
            // are on the screen (y down): 0 top, increasing clockwise.
            const Vec2 c = size * 0.5f;
            const float start = static_cast<float>(std::clamp(fill.origin, 0, 3)) * 90.0f;
            const float sweep = a * 360.0f;
            auto dir = [&](float deg) {
                const float r = (fill.clockwise ? start + deg : start - deg) * kDeg2Rad;
                return Vec2{std::sin(r), -std::cos(r)};
            };
            // An amount of 0.75 sweeps 270 degrees in three pieces. The small margin keeps float
            // rounding from adding a sliver after the last one.
            for (float from = 0; from < sweep - 1e-4f; from += 90.0f) {
                const float to = std::min(from + 90.0f, sweep);
                Vec2 d0 = dir(from), d1 = dir(to);
                // A counterclockwise piece runs backwards, so its ends are swapped to give the
                // clockwise order that the normals below rely on.
                if (!fill.clockwise) std::swap(d0, d1);
                // Inside the wedge from d0 clockwise to d1: right of d0's ray, left of d1's.
                const Vec2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
                // Each d is the normal dotted with the centre, so both lines pass through it. For
                // the first clockwise quarter from the top, n0 is (1, 0) and n1 is (0, -1), which
                // keeps the upper right quadrant.
                const HalfPlane planes[2] = {{n0, n0.x * c.x + n0.y * c.y}, {n1, n1.x * c.x + n1.y * c.y}};
                clip_triangles(tris, planes, 2, out);
            }
            break;
        }
    }
    tris.swap(out);
}

}  // namespace dl
