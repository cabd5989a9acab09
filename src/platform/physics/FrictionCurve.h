#pragma once
// A tyre friction curve: slip → force factor, in two cubic Hermite pieces. From (0, 0) to
// (extremum_slip, extremum_value), leaving the origin steeply (below) and arriving flat; from there to (asymptote_slip, asymptote_value), flat at both ends;
// flat beyond. Every value is multiplied by stiffness. All zeros gives no force.
//
// The first piece's initial slope is the larger of kInitialSlopeFactor (3, the steepest start
// for which the Hermite piece does not overshoot) times the chord slope, and kMinInitialSlope
// (18 per unit of slip) times the extremum value; where the steeper piece would rise above the
// extremum value it is held there. Wide curves (the game writes extremum slips over 1 rad) thus
// reach most of their grip within 0.1 rad: a cornering car's rear tyres find their force before
// they slide, and the car turns steadily instead of spinning.
// An asymptote slip at or below the extremum slip (the game's curves have such) leaves the curve
// flat at the extremum value beyond the extremum: no jump in force.
#include "core/FieldTraits.h"

namespace dl {

struct FrictionCurve {
    static constexpr float kInitialSlopeFactor = 3.0f;
    static constexpr float kMinInitialSlope = 18.0f;

    float extremum_slip = 0.4f;
    float extremum_value = 1;
    float asymptote_slip = 0.8f;
    float asymptote_value = 0.5f;
    float stiffness = 1;

    // Force factor at a slip of this size (the sign is ignored).
    float evaluate(float slip) const;
    // d evaluate / d slip at this (non-negative) slip.
    float slope(float slip) const;
    // The first piece's initial slope in units of extremum_value / extremum_slip.
    float initial_slope_factor() const;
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
