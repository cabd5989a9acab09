#pragma once
// A visible wheel that follows one physics wheel: it stands on the ground under it, spins with
// its rpm and turns with its steer angle. The physics wheels named "WheelColliderFL" and
// "WheelColliderFR" are held at a fixed steer angle of -20 degrees.
#include "core/Component.h"
#include "core/FieldList.h"
#include "physics/PhysicsWheel.h"
#include "physics/Raycast.h"

#define WHEEL_PHYSICS_FIELDS(FIELD)                     \
    FIELD(dl::Ref<dl::PhysicsWheel>, WheelingColliders)

class WheelPhysics final : public dl::Behaviour {
public:
    DL_FIELDS(WHEEL_PHYSICS_FIELDS)

    void fixed_update() override;

private:
    void Suspansion();
    void Alignment();
    void RotationSteering();

    float RotationValue = 0;  // spin angle, degrees; never wrapped
    dl::Vec3 Center;
    dl::RaycastHit hit;
};
