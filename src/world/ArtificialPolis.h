#pragma once
// A police car on physics wheels: drives to its first target, and from the moment it comes within
// 20 units of it chases the player car's centre-of-mass marker for the rest of the level. Stuck for
// about four seconds, or fallen below the map, it is put back beside its target.
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/PhysicsWheel.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"

#define ARTIFICIAL_POLIS_FIELDS(FIELD)                                                          \
    FIELD(std::vector<dl::Ref<dl::Transform>>, WheelsTransforms) /* models, wheel order */      \
    FIELD(std::vector<dl::Ref<dl::PhysicsWheel>>, WheelsColliders) /* FL FR RL RR */            \
    FIELD(float, SteerAngel, 15) /* the steering limit now, degrees */                          \
    FIELD(float, HighSpeedSteerAngle, 5)                                                        \
    FIELD(float, HighSpeedSteerAngleAtSpeed, 100)                                               \
    FIELD(float, AntiRoll, 10000)                                                               \
    FIELD(float, EngineTorque, 1430) /* on each driven wheel */                                 \
    FIELD(float, MaxSpeed, 110)                                                                 \
    FIELD(float, BrakeTorque, 600)                                                              \
    FIELD(dl::Ref<dl::Transform>, CenterOfMass)                                                 \
    FIELD(dl::Ref<dl::AudioSource>, Engine)                                                     \
    FIELD(bool, Moving, false)                                                                  \
    FIELD(std::vector<dl::Ref<dl::Transform>>, Points) /* entry 0 becomes the player's marker */ \
    FIELD(int, LocationPoint, 0)

class ArtificialPolis final : public dl::Behaviour {
public:
    DL_FIELDS(ARTIFICIAL_POLIS_FIELDS)

    // One empty target, which the set-up fills with the player car's marker.
    ArtificialPolis() : Points(1) {}

    void start() override;
    void update() override;
    void fixed_update() override;

    // Run-time state, read by the tests and the console.
    float Speed() const { return Mph; }
    float StuckTimer() const { return Timer; }
    float Throttle() const { return Vertical; }
    float Steer() const { return Horizontal; }
    float RecoveryOffset() const { return RandomRange; }
    float WheelSpin() const { return Rotations; }

private:
    dl::Ref<dl::RigidBody> CarBody;
    float Mph = 0;
    float Horizontal = 0;
    float Vertical = 0;
    dl::RaycastHit hit;
    dl::Vec3 Center;
    float Rotations = 0;
    float _SteerAngel = 15;
    float Timer = 5;
    float RandomRange = 7;

    void Audio();
    void Wheels();
    void Controls();
    void AntiRollBars();
    void Artificials();

    void FindPlayerMarker();
    dl::PhysicsWheel* wheel(int index);
    dl::Transform* model(int index);
    // The travel of one wheel of an anti-roll bar: 1 in the air.
    float travel(dl::PhysicsWheel& w) const;
};
