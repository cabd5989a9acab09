// The visible wheels and the sideways grip of the six grip modes.
#include <cmath>

#include "core/Engine.h"
#include "core/Time.h"
#include "vehicle/CarPhysics.h"

void CarPhysics::WheelsMeshing() {
    const float dt = dl::time().delta();
    // Every pass turns all four visible wheels, and only the last pass's turn stays; nothing looks
    // in between, so they are turned once, with the spin that pass would have used.
    bool placed = false;
    float shown_spin = Rotationing;
    for (int i = 0; i < static_cast<int>(WheelsColliders.size()); ++i) {
        dl::PhysicsWheel* w = wheel(i);
        if (!w) continue;
        const dl::Transform& wt = w->transform();
        const dl::Vec3 up = wt.up();
        Centering = wt.transform_point(w->center);
        // The car's own colliders are passed through: the wheel sits on whatever is under it. The
        // physics wheel's own ray, which its step reuses when the wheel has not turned since.
        Hitting = dl::RaycastHit{};
        const bool hit = w->cast_ground_ray(Hitting);
        if (dl::Transform* shown = visible_wheel(i))
            shown->set_position(hit ? Hitting.point + up * w->radius : Centering - up * w->suspension_distance);
        placed = true;
        shown_spin = Rotationing;
        Rotationing += w->rpm() * dt;
    }
    if (!placed) return;
    for (int k = 0; k < 4; ++k) {
        dl::Transform* shown = visible_wheel(k);
        dl::PhysicsWheel* physical = wheel(k);
        if (!shown || !physical) continue;
        // The front wheels show twice their steer angle.
        const float yaw = k < 2 ? 2 * physical->steer_angle : physical->steer_angle;
        shown->set_rotation(physical->transform().rotation() * shown_wheel_turn_(shown_spin, yaw, 0));
    }
}

namespace {

// Moves the stiffness toward a target at a rate per second, never past it.
float down_to(float value, float target, float rate, float dt) {
    if (value <= target) return value;
    value -= rate * dt;
    return value <= target ? target : value;
}

float up_to(float value, float target, float rate, float dt) {
    if (value >= target) return value;
    value += rate * dt;
    return value >= target ? target : value;
}

float toward(float value, float target, float rate, float dt) {
    return value < target ? up_to(value, target, rate, dt) : down_to(value, target, rate, dt);
}

enum class Move { Down, Up, Toward };

// One row of the grip table: how the stiffness moves, and the curve's shape.
struct GripCase {
    Move move;
    float target;
    float rate;
    float extremum_slip, extremum_value, asymptote_slip, asymptote_value;
};

}  // namespace

void CarPhysics::WheelingPhysics(const dl::WheelHit& rear) {
    // One pass per wheel; a grip mode changes only the controller's own values, never a wheel,
    // so the wheels' contact holds for every pass.
    if (all_wheels_grounded())
        for (std::size_t pass = 0; pass < WheelsColliders.size(); ++pass) ApplyGripMode(rear.sideways_slip);
    for (int k = 0; k < static_cast<int>(WheelsColliders.size()); ++k)
        if (dl::PhysicsWheel* w = wheel(k)) w->sideways_friction = WheelsCurvesing;
}

void CarPhysics::ApplyGripMode(float slip) {
    const float s = std::fabs(slip);
    const GripCase* pick = nullptr;
    static constexpr float third = 1.0f / 3.0f;
    switch (WheelsPhysics) {
    case GripMode::Drift: {
        static constexpr GripCase sliding{Move::Down, 1.5f, third, 1.1f, 3, 1, 2};
        static constexpr GripCase handbrake{Move::Down, 1, 5, 1.3f, 2.5f, 1, 2};
        static constexpr GripCase resting{Move::Toward, 4, third, 1.1f, 3, 1, 2};
        if (Mph < 150) HighSpeedSteerAngle = 6, HighSpeedSteerAngleAtspeed = 80;
        else if (Mph > 150) HighSpeedSteerAngle = 5, HighSpeedSteerAngleAtspeed = 80;
        pick = s > 0.1f && Mph > 30 ? &sliding : Handbrake ? &handbrake : &resting;
        break;
    }
    case GripMode::Grip: {
        static constexpr GripCase handbrake{Move::Down, 1, 5, 1, 4, 1, 2};
        static constexpr GripCase resting{Move::Toward, 5, 0.5f, 1, 4, 1, 2};
        HighSpeedSteerAngle = 4.5f, HighSpeedSteerAngleAtspeed = 90;
        pick = Handbrake ? &handbrake : &resting;
        break;
    }
    case GripMode::Loose: {
        static constexpr GripCase sliding{Move::Down, 3, 0.5f, 0.65f, 1, 0.5f, 2};
        static constexpr GripCase handbrake{Move::Down, 2, 5, 0.65f, 1, 0.5f, 2};
        static constexpr GripCase resting{Move::Toward, 4, 0.5f, 0.35f, 1, 0.5f, 2};
        HighSpeedSteerAngle = 6, HighSpeedSteerAngleAtspeed = 90;
        pick = s > 0.1f && Mph > 70 ? &sliding : Handbrake ? &handbrake : &resting;
        break;
    }
    case GripMode::Ice: {
        static constexpr GripCase fast{Move::Up, 0.8f, 0.5f, 1.2f, 4, 1, 1};
        static constexpr GripCase handbrake{Move::Down, 0.4f, 5, 1.4f, 3, 1, 1};
        static constexpr GripCase resting{Move::Toward, 0.5f, 2, 1.2f, 4, 1, 1};
        HighSpeedSteerAngle = 7, HighSpeedSteerAngleAtspeed = 120;
        pick = Mph > 100 ? &fast : Handbrake ? &handbrake : &resting;
        break;
    }
    case GripMode::Sport: {
        static constexpr GripCase sliding{Move::Down, 1.5f, 0.4f, 1, 4, 1, 2};
        static constexpr GripCase handbrake{Move::Down, 1, 5, 1.3f, 2.5f, 1, 2};
        static constexpr GripCase resting{Move::Toward, 4, 0.4f, 1, 4, 1, 2};
        HighSpeedSteerAngle = 6, HighSpeedSteerAngleAtspeed = 80;
        pick = s > 0.1f && Mph > 50 ? &sliding : Handbrake ? &handbrake : &resting;
        break;
    }
    case GripMode::Street: {
        static constexpr GripCase cruising{Move::Down, 2, third, 1.1f, 3, 1, 2};
        static constexpr GripCase fast{Move::Up, 3, third, 1.1f, 3, 1, 2};
        static constexpr GripCase handbrake{Move::Down, 1, 5, 1.3f, 2.5f, 1, 2};
        static constexpr GripCase resting{Move::Toward, 4, third, 1.1f, 3, 1, 2};
        HighSpeedSteerAngle = 6, HighSpeedSteerAngleAtspeed = 80;
        pick = Mph > 30 && Mph < 130 ? &cruising : Mph > 130 ? &fast : Handbrake ? &handbrake : &resting;
        break;
    }
    default:
        return;
    }

    const float dt = dl::time().delta();
    switch (pick->move) {
    case Move::Down: Seliding = down_to(Seliding, pick->target, pick->rate, dt); break;
    case Move::Up: Seliding = up_to(Seliding, pick->target, pick->rate, dt); break;
    case Move::Toward: Seliding = toward(Seliding, pick->target, pick->rate, dt); break;
    }
    WheelsCurvesing = {pick->extremum_slip, pick->extremum_value, pick->asymptote_slip, pick->asymptote_value, Seliding};
}
