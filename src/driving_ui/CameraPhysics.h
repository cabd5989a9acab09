#pragma once
// The chase camera: keeps the camera behind the player car's centre-of-mass marker, turning with
// the car's heading at a damped rate, and reacts to speed (distance, field of view, damping and a
// slight shake). Key V swaps between this follow view and an orbit view that the player drags
// round the car once a drag area has armed it through Hunding.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "vehicle/CarPhysics.h"

#define CAMERA_PHYSICS_FIELDS(FIELD)            \
    FIELD(float, Distance, 0)                   \
    FIELD(float, Height, 0)                     \
    FIELD(float, Right, 0)                      \
    FIELD(float, Elevation, 0)                  \
    FIELD(float, Dampening, 0)                  \
    FIELD(dl::Ref<dl::Transform>, CenterOfMass) \
    FIELD(bool, isDistance, false)              \
    FIELD(bool, isRotation, false)              \
    FIELD(bool, isShake, false)                 \
    FIELD(bool, isUcyuzAltmis, false)           \
    FIELD(bool, isAndroid, true)

class CameraPhysics final : public dl::Behaviour {
public:
    // Scene configuration (registered).
    DL_FIELDS(CAMERA_PHYSICS_FIELDS)

    // Bound to the drag area's press (1) and release (0); any other value changes nothing.
    void Hunding(int Doncenmi);

    void start() override;
    void update() override;
    void late_update() override;

private:
    float xPositions = 0;
    float yPositions = 0;
    float Rotations = 0;
    float Mph = 0;
    dl::Ref<dl::Transform> myTransform;
    dl::Ref<dl::GameObject> Player;
    dl::Ref<CarPhysics> CaringPhysics;
    float Distances = 0;
    float MaxSpeed = 0;
    dl::Ref<dl::Camera> Cameraing;
    bool Hundred = false;

    void Setup();
    void SpeedResponse();
    // The view rotation's pitch and yaw, degrees.
    dl::Vec2 FollowView(float carYaw, float camYaw, float positionZ, float dt);
    dl::Vec2 OrbitView(float carYaw, float camYaw, float dt);
    void Drag(float dt);
};
