#pragma once
// Lays a skid trail behind its physics wheel while it slides or while the player car brakes:
// a trail made from a template when skidding starts rides under the wheel, and when skidding
// stops it is left behind under the shared "Skid Trails - Detached" object and removed 10 s later.
#include <string>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/ContentNames.h"
#include "core/Transform.h"
#include "physics/PhysicsWheel.h"

class CarPhysics;

#define WHEEL_EFFECTS_FIELDS(FIELD)                              \
    FIELD(dl::TemplateName, skidTrailPrefab) /* the trail template */

class WheelEffects final : public dl::Behaviour {
public:
    DL_FIELDS(WHEEL_EFFECTS_FIELDS)
    // Parent of every detached trail, shared by all wheels; made again when its object is gone.
    static dl::Ref<dl::Transform> skidTrailsDetachedParent;

    void start() override;
    void fixed_update() override;

private:
    void FindParts();
    bool Skidding();
    void StartTrail();
    void LeaveTrail();

    dl::Ref<dl::Transform> skidTrail;
    bool leavingSkidTrail = false;
    dl::Ref<dl::PhysicsWheel> wheelCollider;
    dl::WheelHit wheelHitInfo;
    dl::Ref<CarPhysics> Playing;
};
