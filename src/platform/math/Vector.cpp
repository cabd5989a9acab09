#include "math/Math.h"

namespace dl {

float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

Vec3 project_on_plane(Vec3 v, Vec3 plane_normal) {
    const float n2 = plane_normal.sqr_length();
    if (n2 < 1e-12f) return v;
    return v - plane_normal * (dot(v, plane_normal) / n2);
}

float angle_between(Vec3 a, Vec3 b) {
    // atan2 of |cross| and dot stays accurate near 0 and 180 where acos does not,
    // and gives 0 for zero vectors instead of NaN.
    const float s = cross(a, b).length();
    const float c = dot(a, b);
    return std::atan2(s, c) * kRad2Deg;
}

float signed_angle(Vec3 a, Vec3 b, Vec3 axis) {
    return angle_between(a, b) * sign(dot(axis, cross(a, b)));
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 delta = target - current;
    const float dist = delta.length();
    if (dist <= max_delta || dist == 0.0f) return target;
    return current + delta * (max_delta / dist);
}

}  // namespace dl
