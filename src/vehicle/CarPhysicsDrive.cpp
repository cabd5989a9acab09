// Steering, drive torque and brakes, the gearbox and the engine sound.
#include <cmath>

#include "core/Checked.h"
#include "core/Time.h"
#include "vehicle/CarPhysics.h"

void CarPhysics::Steering() {
    for (int k = 0; k < 2; ++k)
        if (dl::PhysicsWheel* w = wheel(k)) w->steer_angle = SteerAngle * InputSteering;

    // The wheel keeps its tilt in the cockpit; its quaternion's x and y are taken as degrees.
    if (SteeringWheeling) {
        dl::Transform& t = SteeringWheeling->transform();
        const dl::Quat q = t.local_rotation();
        t.set_local_rotation(steering_wheel_turn_(q.x, q.y, -100 * InputSteering));
    }

    // The limit for the next step; a zero speed scale counts as reached at once.
    const float reached = HighSpeedSteerAngleAtspeed != 0 ? Mph / HighSpeedSteerAngleAtspeed : 1;
    SteerAngle = dl::lerp(SteeringAngle, HighSpeedSteerAngle, reached);
}

void CarPhysics::Motoring() {
    // The driven pair, by the previous step's drive flags; neither or both drive nothing.
    int first = -1;
    if (WheelDrivingFwd && !WheelDrivingRwd) first = 0;
    else if (!WheelDrivingFwd && WheelDrivingRwd) first = 2;
    if (first >= 0) {
        dl::PhysicsWheel* a = wheel(first);
        dl::PhysicsWheel* b = wheel(first + 1);
        auto set_torque = [&](float torque) {
            if (a) a->motor_torque = torque;
            if (b) b->motor_torque = torque;
        };
        set_torque(EngineTorque * InputMotoring);
        const float tested = a ? a->motor_torque : EngineTorque * InputMotoring;
        if (tested >= 1 && Mph >= MaxSpeed) set_torque(0);
        const float tested_again = a ? a->motor_torque : tested;
        if (tested_again <= -1 && Mph >= ReverseMaxSpeed) set_torque(0);
    }

    float brake = 0;
    float drag = 0.05f;
    if (Brake || Handbrake) {
        brake = BrakeTorgue * 0.5f;
        drag = 0.55f;
    } else if (AutoBraking && Mph > 5 && InputMotoring == 0) {
        brake = BrakeTorgue * 0.25f;
    }
    for (int k = 0; k < 4; ++k)
        if (dl::PhysicsWheel* w = wheel(k)) w->brake_torque = brake;
    CarBody->drag = drag;
}

void CarPhysics::Gearsing() {
    CurrentGear = 0;
    while (CurrentGear < static_cast<int>(GearRatio.size()) && GearRatio[static_cast<std::size_t>(CurrentGear)] <= Mph)
        CurrentGear += 1;

    // Entering a gear boundary's whole number starts a change, once per step spent on it.
    const int whole = dl::truncate_to_int(Mph);
    for (int entry : GearRatio)
        if (whole == entry) start_routine(&CarPhysics::ChangeGearing);

    if (!Engine) return;
    const float dt = dl::time().delta();
    // Past the last gear there is no top speed to measure the pitch against: it holds.
    if (const int* top = dl::checked_at(GearRatio, CurrentGear, *this, "GearRatio"))
        Engine->pitch = dl::lerp(Engine->pitch, Mph / static_cast<float>(*top) + 0.5f, 5 * dt);
    Engine->volume = dl::lerp(Engine->volume, dl::clamp(InputMotoring, 0.3f, 1.0f) * Gears, 2 * dt);
}

dl::Routine CarPhysics::ChangeGearing() {
    Gears = 0.5f;
    if (Gearing && !Gearing->is_playing()) Gearing->play();
    co_await dl::seconds(0.5);
    Gears = 1;
}
