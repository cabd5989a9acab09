#include "math/Math.h"

namespace dl {

namespace {

// Rotation matrix of a unit quaternion, row-major: m[row][col]; columns are the rotated axes.
struct Mat3 {
    double m[3][3];
};

Mat3 to_matrix(Quat q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Mat3 r{};
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

// Quaternion of an orthonormal basis given as columns x, y, z.
Quat from_basis(Vec3 x, Vec3 y, Vec3 z) {
    const double m00 = x.x, m01 = y.x, m02 = z.x;
    const double m10 = x.y, m11 = y.y, m12 = z.y;
    const double m20 = x.z, m21 = y.z, m22 = z.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Branch on the largest diagonal term so the square root is never of a tiny number.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return normalized(Quat{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                           static_cast<float>(qw)});
}

float wrap_degrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle wraps to just under 360, which rounds to 360 in float.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// Any unit vector perpendicular to v (v need not be normalised).
Vec3 any_perpendicular(Vec3 v) {
    Vec3 p = cross(Vec3::right(), v);
    if (p.sqr_length() < 1e-6f * v.sqr_length()) p = cross(Vec3::up(), v);
    return p.normalized();
}

}  // namespace

Quat angle_axis(float angle_deg, Vec3 axis) {
    if (angle_deg == 0) return Quat::identity();   // what sin 0 and cos 0 give, without them
    const Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return Quat::identity();
    const double half = static_cast<double>(angle_deg) * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quat quat_from_euler(Vec3 euler_deg) {
    // A turn of exactly 0 is the identity, and multiplying by it changes nothing: skipped.
    Quat q = angle_axis(euler_deg.y, Vec3::up());
    if (euler_deg.x != 0) q = q * angle_axis(euler_deg.x, Vec3::right());
    if (euler_deg.z != 0) q = q * angle_axis(euler_deg.z, Vec3::forward());
    return q;
}

Vec3 euler_angles(Quat q) {
    const Mat3 r = to_matrix(normalized(q));
    const double rad2deg = 180.0 / 3.14159265358979323846;
    const double sin_pitch = -r.m[1][2];
    double pitch, yaw, roll;
    if (std::fabs(sin_pitch) > 0.999999) {
        // Gimbal lock: yaw and roll turn about the same axis, so all of it goes to yaw.
        pitch = sin_pitch > 0 ? 90.0 : -90.0;
        roll = 0.0;
        yaw = std::atan2(-r.m[2][0], r.m[0][0]) * rad2deg;
    } else {
        pitch = std::asin(sin_pitch) * rad2deg;
        roll = std::atan2(r.m[1][0], r.m[1][1]) * rad2deg;
        yaw = std::atan2(r.m[0][2], r.m[2][2]) * rad2deg;
    }
    return {wrap_degrees(pitch), wrap_degrees(yaw), wrap_degrees(roll)};
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    const Vec3 f = from.normalized();
    const Vec3 t = to.normalized();
    if (f == Vec3::zero() || t == Vec3::zero()) return Quat::identity();
    const float d = dot(f, t);
    if (d >= 1.0f - 1e-6f) return Quat::identity();
    if (d <= -1.0f + 1e-6f) {
        const Vec3 axis = any_perpendicular(f);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (f x t, 1 + f.t) normalised is the rotation by the angle between them.
    const Vec3 c = cross(f, t);
    return normalized(Quat{c.x, c.y, c.z, 1.0f + d});
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    const Vec3 z = forward.normalized();
    if (z == Vec3::zero()) return Quat::identity();
    const Vec3 x = cross(up, z).normalized();
    if (x == Vec3::zero()) {
        // No usable up (zero or along forward): take the shortest turn from world forward.
        return from_to_rotation(Vec3::forward(), z);
    }
    const Vec3 y = cross(z, x);
    return from_basis(x, y, z);
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    a = normalized(a);
    b = normalized(b);
    double d = dot(a, b);
    if (d < 0) {
        // q and -q are the same rotation; going via the nearer one is the short way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return normalized(Quat{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                           static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return normalized(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t});
}

float angle_between(Quat a, Quat b) {
    const Quat d = inverse(normalized(a)) * normalized(b);
    const double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // atan2 keeps small angles exact where acos(w) loses them to rounding.
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / 3.14159265358979323846);
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float angle = angle_between(from, to);
    if (angle <= 0.0f || max_degrees >= angle) return normalized(to);
    return slerp(from, to, max_degrees / angle);
}

}  // namespace dl
