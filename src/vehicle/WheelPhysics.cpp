#include "vehicle/WheelPhysics.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "physics/RigidBody.h"

void WheelPhysics::fixed_update() {
    if (!WheelingColliders) return;
    Suspansion();
    Alignment();
    RotationSteering();
}

void WheelPhysics::Suspansion() {
    dl::PhysicsWheel& wheel = *WheelingColliders;
    const dl::Transform& frame = wheel.transform();
    const dl::Vec3 up = frame.up();
    Center = frame.transform_point(wheel.center);
    // The physics wheel's own ray down from its centre, past the car's own colliders (the ray
    // starts inside its body); its step this frame reuses it.
    if (wheel.cast_ground_ray(hit))
        transform().set_position(hit.point + up * wheel.radius);
    else
        transform().set_position(Center - up * wheel.suspension_distance);
}

void WheelPhysics::Alignment() {
    const dl::PhysicsWheel& wheel = *WheelingColliders;
    transform().set_rotation(wheel.transform().rotation() * dl::quat_from_euler(RotationValue, wheel.steer_angle, 0));
    // rpm x 6 = degrees per second.
    RotationValue += wheel.rpm() * 6 * dl::time().delta();
}

void WheelPhysics::RotationSteering() {
    const std::string& name = WheelingColliders->game_object().name();
    if (name == ObjectNames::WheelColliderFL || name == ObjectNames::WheelColliderFR) WheelingColliders->steer_angle = -20;
}

DL_COMPONENT(WheelPhysics) {
    DL_REGISTER_FIELDS(WHEEL_PHYSICS_FIELDS);
}
