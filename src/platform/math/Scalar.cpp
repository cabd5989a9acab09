#include <climits>

#include "math/Math.h"

namespace dl {

// NaN clamps to lo so that one bad value does not spread through the frame.
float clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // The clamp catches rounding that would otherwise return exactly `length` for tiny negative t.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float delta_angle(float current_deg, float target_deg) {
    float d = repeat(target_deg - current_deg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerp_angle(float a_deg, float b_deg, float t) {
    // Not wrapped: the result moves continuously away from a, so 350 -> 10 passes 360.
    return a_deg + delta_angle(a_deg, b_deg) * clamp01(t);
}

float smooth_step(float a, float b, float t) {
    const float p = clamp01(t);
    return a + (b - a) * (p * p * (3.0f - 2.0f * p));
}

float ping_pong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool approximately(float a, float b) {
    const float tolerance = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
    return std::fabs(b - a) < tolerance;
}

int round_to_int(float v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(static_cast<double>(v));  // half away from zero
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int truncate_to_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace dl
