#pragma once
// A 2D affine map (linear part plus translation), used to carry rect-local coordinates to window
// pixels through canvas scale, rotations and scales.
#include <cmath>

#include "math/Math.h"

namespace dl {

struct Affine2D {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen for positive degrees (y points down).
    static Affine2D rotation(float degrees) {
        const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 apply_linear(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // The identity for a singular map (a rect scaled to nothing has no inside to hit).
    Affine2D inverse() const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
    // True when the map only scales and translates (text can snap to whole pixels).
    bool axis_aligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

// An axis-aligned scissor rectangle in window pixels; w == 0 means "no clipping".
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool none() const { return w == 0; }
    bool contains(Vec2 p) const { return none() || (p.x >= x && p.y >= y && p.x < x + w && p.y < y + h); }
    bool operator==(const ClipRect&) const = default;
};

// The intersection of two clips; an empty intersection is a 1 x 0 rect (clips everything away).
ClipRect intersect(const ClipRect& a, const ClipRect& b);

}  // namespace dl
