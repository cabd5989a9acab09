#pragma once
// The chase camera: keeps the camera behind the player car's centre-of-mass marker, turning with
// the car's heading at a damped rate, and reacts to speed (distance, field of view, damping and a
// slight shake). Key V swaps between this follow view and an orbit view that the player drags
// round the car once a drag area has armed it through Hunding.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "vehicle/CarPhysics.h"

class CameraPhysics final : public dl::Behaviour {
public:
    // Scene configuration (registered).
    float Distance = 0;
    float Height = 0;
    float Right = 0;
    float Elevation = 0;
    float Dampening = 0;
    dl::Ref<dl::Transform> CenterOfMass;
    bool isDistance = false;
    bool isRotation = false;
    bool isShake = false;
    bool isUcyuzAltmis = false;
    bool isAndroid = true;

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
