/*
 * Evaluates a tyre friction curve and its slope, and converts the curve and the suspension spring
 * to and from JSON. The evaluating methods choose the same piece by |slip|: a rise up to
 * extremum_slip, then an ease to the asymptote value that ends at tail_end(), with stiffness
 * multiplied in last. Unusable numbers give zero rather than spreading into the forces. The
 * readers fill a local value and assign it at the end, so input that throws leaves the target as
 * it was.
 */
#include "physics/FrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {

// Smooth step between two values over [a, b], flat at both ends.
float ease(float from, float to, float a, float b, float s) {
    // Needs b > a, or the division breaks down; tail_end() provides that for any positive
    // extremum_slip. Clamping t holds the value at `to` beyond b.
    const float t = std::clamp((s - a) / (b - a), 0.0f, 1.0f);
    return from + (to - from) * t * t * (3 - 2 * t);
}

// The derivative of ease() in s; the early return matches its flat ends and also covers s exactly
// at the extremum.
float ease_slope(float from, float to, float a, float b, float s) {
    if (s <= a || s >= b) return 0;
    const float t = (s - a) / (b - a);
    return (to - from) * 6 * t * (1 - t) / (b - a);
}

bool usable(float v) { return std::isfinite(v); }

}  // namespace

// With an extremum at 0.4, an asymptote slip of 0.9 is used as it is, while 0.3 or an infinite one
// gives 2 * 0.4 = 0.8.
float FrictionCurve::tail_end() const {
    if (asymptote_slip > extremum_slip && usable(asymptote_slip)) return asymptote_slip;
    return kTailSpan * extremum_slip;
}

float FrictionCurve::evaluate(float slip) const {
    if (!usable(slip) || !usable(stiffness) || !usable(extremum_value) || !usable(asymptote_value)) return 0;
    const float s = std::fabs(slip);
    float v;
    // Written as a negation so that a NaN slip lands here too. Without a usable rise the curve is
    // constant, which also avoids dividing by zero below.
    if (!(extremum_slip > 0) || !usable(extremum_slip)) {
        v = extremum_value;
    } else if (s < extremum_slip) {
        // Hermite from (0, 0), leaving at k times the chord, to (slip, value) arriving flat.
        const float t = s / extremum_slip;
        const float h01 = t * t * (3 - 2 * t);
        const float h10 = t * (1 - t) * (1 - t);
        // With a factor of 3 the bracket reduces to 1 - (1 - t)^3, which climbs steadily to 1. On
        // the default curve a slip of 0.2 gives t = 0.5 and 0.5 + 3 * 0.125 = 0.875.
        v = extremum_value * (h01 + kInitialSlopeFactor * h10);
    } else {
        // On the default curve a slip of 0.6 is halfway down the tail, giving 0.75.
        v = ease(extremum_value, asymptote_value, extremum_slip, tail_end(), s);
    }
    return v * stiffness;
}

float FrictionCurve::slope(float slip) const {
    if (!usable(slip) || !usable(stiffness) || !usable(extremum_value) || !usable(asymptote_value)) return 0;
    const float s = std::fabs(slip);
    float d = 0;
    if (!(extremum_slip > 0) || !usable(extremum_slip)) {
        d = 0;
    } else if (s < extremum_slip) {
        const float t = s / extremum_slip;
        const float dh01 = 6 * t * (1 - t);
        const float dh10 = (1 - t) * (1 - 3 * t);
        // Dividing by extremum_slip turns the derivative in t into one in slip. The default curve
        // starts at 3 / 0.4 = 7.5, three times its chord slope of 2.5.
        d = extremum_value * (dh01 + kInitialSlopeFactor * dh10) / extremum_slip;
    } else {
        d = ease_slope(extremum_value, asymptote_value, extremum_slip, tail_end(), s);
    }
    return d * stiffness;
}

float FrictionCurve::peak() const {
    if (!usable(stiffness) || !usable(extremum_value) || !usable(asymptote_value)) return 0;
    const bool has_tail = extremum_slip > 0;
    // Either end of the tail may be the higher one, since the asymptote value can exceed the
    // extremum's.
    const float top = has_tail ? std::max(extremum_value, asymptote_value) : extremum_value;
    return std::max(0.0f, top * stiffness);
}

namespace {

float number(const nlohmann::json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    try {
        return float_from_json(v);
    } catch (const ValueError& e) {
        // Puts the key in front of the message, so the error tells which field was bad.
        throw ValueError(std::string(key) + ": " + e.what());
    }
}

// Rejects unknown keys, since number() would otherwise take a misspelt one for an absent field and
// silently keep the old value.
void only_keys(const nlohmann::json& j, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known |= it.key() == k;
        if (!known) throw ValueError("unknown key \"" + it.key() + "\"");
    }
}

}  // namespace

nlohmann::json FieldTraits<FrictionCurve>::to_json(const FrictionCurve& c) {
    return {{"extremum_slip", c.extremum_slip}, {"extremum_value", c.extremum_value}, {"asymptote_slip", c.asymptote_slip},
            {"asymptote_value", c.asymptote_value}, {"stiffness", c.stiffness}};
}

void FieldTraits<FrictionCurve>::from_json(const nlohmann::json& j, FrictionCurve& out, const RefResolver&) {
    if (j.is_array()) {
        // Five numbers in the order extremum slip, extremum value, asymptote slip, asymptote value, stiffness.
        if (j.size() != 5) throw ValueError("expected five numbers, got " + std::to_string(j.size()));
        float v[5];
        for (std::size_t i = 0; i < 5; ++i) {
            try {
                v[i] = float_from_json(j[i]);
            } catch (const ValueError& e) {
                throw ValueError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = FrictionCurve{v[0], v[1], v[2], v[3], v[4]};
        return;
    }
    if (!j.is_object()) throw ValueError("expected a friction curve object, got " + describe_json(j));
    only_keys(j, {"extremum_slip", "extremum_value", "asymptote_slip", "asymptote_value", "stiffness"});
    // Starts from the current curve, so an object may give just the fields it changes; the array
    // form above must give all five.
    FrictionCurve c = out;
    c.extremum_slip = number(j, "extremum_slip", c.extremum_slip);
    c.extremum_value = number(j, "extremum_value", c.extremum_value);
    c.asymptote_slip = number(j, "asymptote_slip", c.asymptote_slip);
    c.asymptote_value = number(j, "asymptote_value", c.asymptote_value);
    c.stiffness = number(j, "stiffness", c.stiffness);
    out = c;
}

nlohmann::json FieldTraits<SuspensionSpring>::to_json(const SuspensionSpring& s) {
    return {{"spring", s.spring}, {"damper", s.damper}, {"target_position", s.target_position}};
}

void FieldTraits<SuspensionSpring>::from_json(const nlohmann::json& j, SuspensionSpring& out, const RefResolver&) {
    if (!j.is_object()) throw ValueError("expected a suspension spring object, got " + describe_json(j));
    only_keys(j, {"spring", "damper", "target_position"});
    SuspensionSpring s = out;
    s.spring = number(j, "spring", s.spring);
    s.damper = number(j, "damper", s.damper);
    s.target_position = number(j, "target_position", s.target_position);
    out = s;
}

}  // namespace dl
