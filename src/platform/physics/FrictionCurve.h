#pragma once
// A tyre friction curve: slip → force factor, in two cubic Hermite pieces. From (0, 0) to
// (extremum_slip, extremum_value), leaving the origin at kInitialSlopeFactor (3, the steepest
// start that does not overshoot) times the chord slope and arriving flat; from there to
// (asymptote_slip, asymptote_value), flat at both ends; flat beyond. Every value is multiplied
// by stiffness. All zeros gives no force.
//
// An asymptote slip at or below the extremum slip (the car controller's curves have such)
// cannot be a place to go to: the curve then falls (or rises) to the asymptote value over
// kTailSpan times the extremum slip beyond the extremum, so a tyre that slides past its peak
// keeps the asymptote's share of its grip, as a real tyre does.
//
// The slip is in the curve's own units; the wheel maps its physical slips onto them.
#include "core/FieldTraits.h"

namespace dl {

struct FrictionCurve {
    static constexpr float kInitialSlopeFactor = 3.0f;
    static constexpr float kTailSpan = 2.0f;

    float extremum_slip = 0.4f;
    float extremum_value = 1;
    float asymptote_slip = 0.8f;
    float asymptote_value = 0.5f;
    float stiffness = 1;

    // Force factor at a slip of this size (the sign is ignored).
    float evaluate(float slip) const;
    // d evaluate / d slip at this (non-negative) slip.
    float slope(float slip) const;
    // Where the falling (or rising) piece ends and the curve turns flat.
    float tail_end() const;
    // The largest factor the curve reaches.
    float peak() const;

    bool operator==(const FrictionCurve&) const = default;
};

struct SuspensionSpring {
    float spring = 35000;         // N/m
    float damper = 4500;          // N·s/m
    float target_position = 0.5f; // rest point as a fraction of the travel, 0 fully extended

    bool operator==(const SuspensionSpring&) const = default;
};

template <>
struct FieldTraits<FrictionCurve> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "friction_curve"; }
    static nlohmann::json to_json(const FrictionCurve& c);
    static void from_json(const nlohmann::json& j, FrictionCurve& out, const RefResolver&);
};

template <>
struct FieldTraits<SuspensionSpring> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "suspension_spring"; }
    static nlohmann::json to_json(const SuspensionSpring& s);
    static void from_json(const nlohmann::json& j, SuspensionSpring& out, const RefResolver&);
};

}  // namespace dl
