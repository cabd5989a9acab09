/*
 * Turns outlines, rings and corner lists into faces on a MeshBuilder. Prisms and revolved shapes
 * work out which way an outline runs, so callers may list it in either direction. Lofts and piece
 * faces instead aim each face away from a point inside the shape. Corners that coincide are merged
 * before revolved and piece faces are added, so shapes may pinch to a point or touch their axis.
 */
#include "render/MeshGenShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dl {

namespace {

// Corners without repeats, so a ring point on an axis or a pinched edge leaves no sliver.
std::vector<Vec3> without_repeats(std::span<const Vec3> corners) {
    // The limit is on squared length, so points within 1e-7 of each other count as one. The
    // closing loop also drops trailing points that meet the first, since the outline wraps round.
    std::vector<Vec3> out;
    for (Vec3 c : corners)
        if (out.empty() || (c - out.back()).sqr_length() > 1e-14f) out.push_back(c);
    while (out.size() > 1 && (out.front() - out.back()).sqr_length() <= 1e-14f) out.pop_back();
    return out;
}

Vec3 centroid(std::span<const Vec3> points) {
    Vec3 sum;
    for (Vec3 p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

// +1 when the outline runs counter-clockwise in its (u, v) plane, else -1.
float winding_sign(std::span<const Vec2> outline) {
    // The shoelace sum: positive for counter-clockwise, and an outline of no area counts as +1.
    // Doubles hold the float products exactly, which matters when large terms nearly cancel.
    double twice_area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        twice_area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return twice_area >= 0 ? 1.0f : -1.0f;
}

// Outward normal of the outline edge p -> q in its own plane.
Vec2 edge_outward(Vec2 p, Vec2 q, float sign) {
    const Vec2 d = q - p;
    // Turns the edge a quarter clockwise, which is outward on a counter-clockwise outline: the
    // bottom edge (1, 0) gives (0, -1). The length is the edge's own, not 1.
    return Vec2{d.y, -d.x} * sign;
}

}  // namespace

void add_box(MeshBuilder& b, Vec3 centre, Vec3 size) { add_box(b, centre, size, Quat::identity()); }

void add_box(MeshBuilder& b, Vec3 centre, Vec3 size, Quat rotation) {
    const Vec3 h = size * 0.5f;
    // Signs pick the corner; the half size is applied before the rotation, so the box turns about
    // its centre.
    auto corner = [&](float sx, float sy, float sz) { return centre + rotation * Vec3{sx * h.x, sy * h.y, sz * h.z}; };
    for (float s : {1.0f, -1.0f}) {
        b.add_quad(corner(s, -1, -1), corner(s, 1, -1), corner(s, 1, 1), corner(s, -1, 1), rotation * Vec3{s, 0, 0});
        b.add_quad(corner(-1, s, -1), corner(1, s, -1), corner(1, s, 1), corner(-1, s, 1), rotation * Vec3{0, s, 0});
        b.add_quad(corner(-1, -1, s), corner(1, -1, s), corner(1, 1, s), corner(-1, 1, s), rotation * Vec3{0, 0, s});
    }
}

// The caps are single faces, so a concave outline should be split into convex prisms, as the arrow
// does with its head and shaft.
void add_prism(MeshBuilder& b, const ShapeFrame& f, std::span<const Vec2> outline, float from, float to) {
    const float sign = winding_sign(outline);
    const std::size_t n = outline.size();
    std::vector<Vec3> near_cap, far_cap;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % n];
        const Vec2 out = edge_outward(p, q, sign);
        b.add_quad(f.at(p, from), f.at(q, from), f.at(q, to), f.at(p, to), f.u * out.x + f.v * out.y);
        near_cap.push_back(f.at(p, from));
        far_cap.push_back(f.at(p, to));
    }
    // Keeps the cap normals outward when from is greater than to.
    const Vec3 ahead = f.axis * (to >= from ? 1.0f : -1.0f);
    b.add_face(near_cap, -ahead);
    b.add_face(far_cap, ahead);
}

void add_revolved(MeshBuilder& b, const ShapeFrame& f, std::span<const Vec2> outline, int segments) {
    const float sign = winding_sign(outline);
    const std::size_t n = outline.size();
    auto radial = [&](float angle) { return f.u * std::cos(angle) + f.v * std::sin(angle); };
    // An outline point is (distance from the axis, position along it).
    auto point = [&](Vec2 p, float angle) { return f.origin + radial(angle) * p.x + f.axis * p.y; };
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        // One normal direction per segment, taken at its middle angle, so the sides are flat
        // facets.
        const Vec3 middle = radial((a0 + a1) * 0.5f);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p = outline[i], q = outline[(i + 1) % n];
            const Vec2 out = edge_outward(p, q, sign);
            const std::array<Vec3, 4> quad = {point(p, a0), point(p, a1), point(q, a1), point(q, a0)};
            const auto corners = without_repeats(quad);
            // An edge with one end on the axis becomes a triangle. One lying along the axis, like
            // the closing edge of the lamp post's pole, shrinks to two points and is skipped.
            if (corners.size() >= 3) b.add_face(corners, middle * out.x + f.axis * out.y);
        }
    }
}

void add_piece_face(MeshBuilder& b, std::span<const Vec3> given, Vec3 inside) {
    const auto corners = without_repeats(given);
    if (corners.size() < 3) return;
    Vec3 normal;
    float extent = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3 p = corners[i], q = corners[(i + 1) % corners.size()];
        // Summing the cross products round the loop gives an average normal even when the corners
        // are not in one plane.
        normal += cross(p, q);
        extent = std::max(extent, (q - p).length());
    }
    normal = normal.normalized();
    bool flat = true;
    // The tolerance grows with the longest edge, so the test does not depend on the size of the
    // shape.
    for (Vec3 c : corners) flat = flat && std::abs(dot(c - corners[0], normal)) <= 1e-5f * extent;
    if (flat) {
        b.add_face(corners, centroid(corners) - inside);
        return;
    }
    // A bent face is fanned from its first corner, and each triangle is aimed outward by itself.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const std::array<Vec3, 3> tri = {corners[0], corners[i], corners[i + 1]};
        b.add_face(tri, centroid(tri) - inside);
    }
}

// Point i of one ring joins point i of the next, so rings need equal counts; a ring that closes to
// a tip repeats its point. The shape must bulge around its overall centroid, or faces would be
// aimed inward.
void add_loft(MeshBuilder& b, std::span<const std::vector<Vec3>> rings, bool cap_first, bool cap_last) {
    std::vector<Vec3> all;
    for (const auto& ring : rings) all.insert(all.end(), ring.begin(), ring.end());
    // Also covers a loft without rings, which front() and back() below could not take.
    if (all.empty()) return;
    const Vec3 inside = centroid(all);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& a = rings[r];
        const auto& c = rings[r + 1];
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::size_t j = (i + 1) % a.size();
            const std::array<Vec3, 4> side = {a[i], a[j], c[j], c[i]};
            add_piece_face(b, side, inside);
        }
    }
    if (cap_first) add_piece_face(b, rings.front(), inside);
    if (cap_last) add_piece_face(b, rings.back(), inside);
}

void add_inset_panel(MeshBuilder& b, std::span<const Vec3> corners, Vec3 outward, float scale, float lift) {
    const Vec3 middle = centroid(corners);
    const Vec3 up = outward.normalized() * lift;
    std::vector<Vec3> panel;
    // Scale 1 keeps the size and only lifts the panel, as the lamp glass does; the lift keeps it
    // from flickering against the face beneath.
    for (Vec3 c : corners) panel.push_back(middle + (c - middle) * scale + up);
    b.add_face(panel, outward);
}

}  // namespace dl
