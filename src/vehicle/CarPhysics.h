#pragma once
// The player car's controller: reads the driver's input, then every physics step steers, drives,
// brakes and shifts the car, leans and springs the body, sets the tyres' grip, places the visible
// wheels and drives the car's sounds, lights, smoke, sparks and self-righting.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/ContentNames.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "data/ContractNames.h"
#include "math/Math.h"
#include "physics/Collider.h"
#include "physics/FrictionCurve.h"
#include "physics/PhysicsWheel.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "render/ParticleEmitter.h"
#include "data/CarInput.h"
#include "vehicle/EulerMemo.h"

// Which pair of wheels the engine drives. Content may hold any whole number: one other than
// FWD (0) and RWD (1) drives neither pair.
enum class WheelType : int { FWD = 0, RWD = 1 };
DL_NUMBER_NAMES(WheelType, "FWD", "RWD");

// Scene configuration and the input of the step, registered in this order.
#define CAR_PHYSICS_FIELDS(FIELD)                                      \
    FIELD(std::vector<dl::Ref<dl::Transform>>, WheelsTransforms)       \
    FIELD(std::vector<dl::Ref<dl::PhysicsWheel>>, WheelsColliders)     \
    FIELD(float, SteerAngle, 30)                                       \
    FIELD(float, HighSpeedSteerAngle, 10)                              \
    FIELD(float, HighSpeedSteerAngleAtspeed, 100)                      \
    FIELD(int, CurrentGear, 0)                                         \
    FIELD(std::vector<int>, GearRatio)                                 \
    FIELD(float, EngineTorque, 600)                                    \
    FIELD(float, MaxSpeed, 150)                                        \
    FIELD(float, ReverseMaxSpeed, 40)                                  \
    FIELD(float, BrakeTorgue, 500)                                     \
    FIELD(dl::Ref<dl::Transform>, CenterOfMass)                        \
    FIELD(dl::Ref<dl::GameObject>, Chassis)                            \
    FIELD(dl::Ref<dl::GameObject>, SteeringWheeling)                   \
    FIELD(float, ChassisVerticalLean, 4)                               \
    FIELD(float, ChassisHorizontalLean, 4)                             \
    FIELD(float, AntiRolling, 10000)                                   \
    FIELD(int, WheelsPhysics, GripMode::Drift)                         \
    FIELD(WheelType, _wheelTypeChoise, WheelType::FWD)                 \
    FIELD(bool, AutoBraking, false)                                    \
    FIELD(float, naturalFrequency, 10)                                 \
    FIELD(float, dampingRatio, 0.8f)                                   \
    FIELD(float, forceShift, 0.03f)                                    \
    FIELD(float, TurningUp, 5)                                         \
    FIELD(bool, setSuspensionDistance, true)                           \
    FIELD(dl::Ref<dl::GameObject>, Heading)                            \
    FIELD(dl::Ref<dl::GameObject>, Braking)                            \
    FIELD(dl::Ref<dl::GameObject>, Reversing)                          \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Indicatoring)          \
    FIELD(dl::Ref<dl::AudioSource>, Engine)                            \
    FIELD(dl::Ref<dl::AudioSource>, Gearing)                           \
    FIELD(dl::Ref<dl::AudioSource>, Speeding)                          \
    FIELD(dl::Ref<dl::AudioSource>, Indicator)                         \
    FIELD(std::vector<dl::Ref<dl::AudioSource>>, Impacting)            \
    FIELD(std::vector<dl::Ref<dl::AudioSource>>, Skidmarksing)         \
    FIELD(dl::Ref<dl::GameObject>, Skidmarks)                          \
    FIELD(dl::TemplateName, Sparkleting)                                    \
    FIELD(dl::Ref<dl::GameObject>, ExhaustFire)                        \
    FIELD(dl::Ref<dl::GameObject>, ExhaustBoost)                       \
    FIELD(std::vector<dl::Ref<dl::ParticleEmitter>>, SkidingSmoker)    \
    FIELD(std::vector<dl::Ref<dl::ParticleEmitter>>, NormalExhaustGas) \
    FIELD(std::vector<dl::Ref<dl::ParticleEmitter>>, HeavyExhaustGas)  \
    FIELD(float, InputSteering, 0)                                     \
    FIELD(float, InputMotoring, 0)

// The state of the step other components read and write, registered after Hitting.
#define CAR_PHYSICS_STATE_FIELDS(FIELD)                      \
    FIELD(dl::Vec3, Centering)                               \
    FIELD(bool, WheelDrivingFwd, false)                      \
    FIELD(bool, WheelDrivingRwd, false)                      \
    FIELD(bool, HeadLing, false)                             \
    FIELD(bool, Brake, false)                                \
    FIELD(bool, Smoke, false)                                \
    FIELD(bool, Handbrake, false)                            \
    FIELD(bool, Nitro, false)                                \
    FIELD(float, Rotationing, 0)                             \
    FIELD(float, Mph, 0)                                     \
    FIELD(float, Kmh, 0)                                     \
    FIELD(float, SteeringAngle, 0)                           \
    FIELD(float, PositionZ, 0)                               \
    FIELD(float, resetTime, 0)                               \
    FIELD(float, Gears, 0)                                   \
    FIELD(float, Seliding, 0)                                \
    FIELD(float, ExhaustFireTimering, 0)                     \
    FIELD(float, IndicatorNexting, 0)                        \
    FIELD(dl::FrictionCurve, WheelsCurvesing, 0, 0, 0, 0, 0) \
    FIELD(dl::Ref<CarInput>, Android) /* the level's touch controls */

class CarPhysics final : public dl::Behaviour {
public:
    DL_FIELDS(CAR_PHYSICS_FIELDS)
    // A scratch ray hit; registered as its point.
    dl::RaycastHit Hitting;
    DL_FIELDS(CAR_PHYSICS_STATE_FIELDS)

    void awake() override;
    void start() override;
    void fixed_update() override;
    void on_collision_enter(const dl::Collision& Other) override;

    // Started and called by name through the registry, so they are reachable from it.
    dl::Routine ChangeGearing();
    void ExhaustFireingStop();

private:
    float horizontalLean = 0;
    float verticalLean = 0;
    dl::Ref<dl::RigidBody> CarBody;

    // The physics step's sub-steps, in the order fixed_update runs them.
    void Controlling();
    void Steering();
    void Motoring();
    void Gearsing();
    void WheelsMeshing();
    void ChassisPhysics(const dl::WheelHit& rear);
    void AntiRollBars();
    void WheelCambering();
    void EasySuspensiong();
    void WheelingPhysics(const dl::WheelHit& rear);
    void SkidMarksing(const dl::WheelHit& rear);
    void HeavyGasing();
    void Lightsing();
    void ExhaustFireing();
    void ResetCaring();

    // Pieces of the sub-steps.
    void ControllingKeyboard();
    void ControllingTouch(CarInput& phone, const CarInput::State& touch);
    void ApplyGripMode(float slip);
    void FindAndroid();
    void FindCarBody();

    // Scene data by index: checked, and empty handles read as nothing.
    dl::PhysicsWheel* wheel(int index);
    dl::Transform* visible_wheel(int index);
    dl::GameObject* indicator(int index);
    bool all_wheels_grounded();
    // Wheel 3's ground contact (a cleared record when it is in the air).
    dl::WheelHit rear_right_hit();
    dl::Vec3 scaled_center_of_mass() const;

    EulerMemo steering_wheel_turn_;   // the cockpit's steering wheel
    EulerMemo shown_wheel_turn_;      // the visible wheels
    // The camber last given to each physics wheel, with the pitch and yaw it kept: while the
    // wheel's rotation is still exactly the one set, they need not be read back from it.
    struct CamberSet {
        dl::Quat rotation;
        dl::Quat yaw_pitch;   // the kept yaw and pitch, turned into a rotation once
        bool valid = false;
    };
    CamberSet camber_set_[4];

    // Where the car stood on all four wheels on ground not tagged "Grass" (a road, the lot, a
    // pavement) one to two seconds before it last did, and the height where a wheel last touched
    // any ground: a car that falls far below that height has left the map and is put back on
    // that spot, a little way back from the edge it went over (see ResetCaring).
    struct RoadSpot {
        dl::Vec3 position;
        float yaw = 0;
    };
    void RememberRoadSpot();
    void CatchFall();
    RoadSpot road_spot_;
    RoadSpot newer_road_spot_;
    float newer_road_spot_age_ = 0;
    float ground_height_ = 0;
};
