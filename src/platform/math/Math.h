#pragma once
// Vectors, quaternions, colours and the interpolation helpers the game relies on.
// World axes: x right, y up, z forward (left-handed); angles at the API are degrees.
#include <cmath>
#include <string>
#include <string_view>

namespace dl {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqr_length() const { return x * x + y * y + z * z; }
    // Zero vector for a (near) zero input, never NaN.
    Vec3 normalized() const {
        const float len = length();
        if (len < 1e-5f) return Vec3::zero();
        return *this / len;
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float distance(Vec3 a, Vec3 b);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 project_on_plane(Vec3 v, Vec3 plane_normal);
// Unsigned angle between two vectors in degrees, 0..180.
float angle_between(Vec3 a, Vec3 b);
// Angle from a to b in degrees, signed by the rotation about axis.
float signed_angle(Vec3 a, Vec3 b, Vec3 axis);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quat&) const = default;
};

// The small operations the engine runs many times a step are defined here, to be inlined.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates a vector: v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part of q.
inline Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat normalized(Quat q) {
    const float len = std::sqrt(dot(q, q));
    if (!(len >= 1e-5f) || !std::isfinite(len)) return Quat::identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
inline Quat inverse(Quat q) {
    const float n2 = dot(q, q);
    if (!(n2 >= 1e-10f) || !std::isfinite(n2)) return Quat::identity();
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}
// Rotation of angle_deg about axis (left-handed: positive yaw turns forward toward right).
Quat angle_axis(float angle_deg, Vec3 axis);
// Euler angles in degrees applied z first, then x, then y: yaw * pitch * roll.
Quat quat_from_euler(Vec3 euler_deg);
inline Quat quat_from_euler(float x, float y, float z) { return quat_from_euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in 0..360.
Vec3 euler_angles(Quat q);
// Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
Quat slerp(Quat a, Quat b, float t);
Quat lerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angle_between(Quat a, Quat b);
Quat from_to_rotation(Vec3 from, Vec3 to);
Quat rotate_towards(Quat from, Quat to, float max_degrees);

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};
Color lerp(Color a, Color b, float t);
// "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
bool parse_hex_color(std::string_view text, Color& out);

// Scalar helpers with exact meanings: lerp clamps t to 0..1, lerp_angle goes the shorter way
// round, smooth_step is 3p^2 - 2p^3 with p = clamp01(t), ping_pong is a triangle wave 0..len.
float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
// Not wrapped into 0..360: moves on from a, so 350 -> 10 at t = 0.5 gives 360.
float lerp_angle(float a_deg, float b_deg, float t);
// Shortest difference from current to target in degrees, -180..180.
float delta_angle(float current_deg, float target_deg);
float smooth_step(float a, float b, float t);
float ping_pong(float t, float length);
// t wrapped into 0..length.
float repeat(float t, float length);
float move_towards(float current, float target, float max_delta);
float sign(float v);  // 1 for v >= 0, else -1
bool approximately(float a, float b);
int round_to_int(float v);  // half away from zero
// Toward zero, held to the int range (a cast of a value outside it is undefined); NaN gives 0.
int truncate_to_int(double v);

// Number formatting by pattern: "0" is a zero-padded digit placeholder (value rounded half away
// from zero to the digits shown), "," between placeholders groups integer digits by threes, "%"
// multiplies by 100 and stands where written, other characters are copied; a minus sign goes in
// front of a negative number. Patterns in use: "0", "00", "000", "0,000", "$0,000", "%000", "0$".
std::string format_number(double value, std::string_view pattern);

}  // namespace dl
