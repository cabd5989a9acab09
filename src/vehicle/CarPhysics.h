#pragma once
// The player car's controller: reads the driver's input, then every physics step steers, drives,
// brakes and shifts the car, leans and springs the body, sets the tyres' grip, places the visible
// wheels and drives the car's sounds, lights, smoke, sparks and self-righting.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/ContentNames.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "driving_ui/AndroidPhone.h"
#include "math/Math.h"
#include "physics/Collider.h"
#include "physics/FrictionCurve.h"
#include "physics/PhysicsWheel.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "render/ParticleEmitter.h"
#include "vehicle/EulerMemo.h"

// Which pair of wheels the engine drives.
enum class WheelType { FWD = 0, RWD = 1 };

class CarPhysics final : public dl::Behaviour {
public:
    // Scene configuration and the state other components read and write (all registered).
    std::vector<dl::Ref<dl::Transform>> WheelsTransforms;
    std::vector<dl::Ref<dl::PhysicsWheel>> WheelsColliders;
    float SteerAngle = 30;
    float HighSpeedSteerAngle = 10;
    float HighSpeedSteerAngleAtspeed = 100;
    int CurrentGear = 0;
    std::vector<int> GearRatio;
    float EngineTorque = 600;
    float MaxSpeed = 150;
    float ReverseMaxSpeed = 40;
    float BrakeTorgue = 500;
    dl::Ref<dl::Transform> CenterOfMass;
    dl::Ref<dl::GameObject> Chassis;
    dl::Ref<dl::GameObject> SteeringWheeling;
    float ChassisVerticalLean = 4;
    float ChassisHorizontalLean = 4;
    float AntiRolling = 10000;
    int WheelsPhysics = 0;
    WheelType _wheelTypeChoise = WheelType::FWD;
    bool AutoBraking = false;

private:
    float horizontalLean = 0;
    float verticalLean = 0;
    dl::Ref<dl::RigidBody> CarBody;

public:
    float naturalFrequency = 10;
    float dampingRatio = 0.8f;
    float forceShift = 0.03f;
    float TurningUp = 5;
    bool setSuspensionDistance = true;
    dl::Ref<dl::GameObject> Heading;
    dl::Ref<dl::GameObject> Braking;
    dl::Ref<dl::GameObject> Reversing;
    std::vector<dl::Ref<dl::GameObject>> Indicatoring;
    dl::Ref<dl::AudioSource> Engine;
    dl::Ref<dl::AudioSource> Gearing;
    dl::Ref<dl::AudioSource> Speeding;
    dl::Ref<dl::AudioSource> Indicator;
    std::vector<dl::Ref<dl::AudioSource>> Impacting;
    std::vector<dl::Ref<dl::AudioSource>> Skidmarksing;
    dl::Ref<dl::GameObject> Skidmarks;
    dl::TemplateName Sparkleting;
    dl::Ref<dl::GameObject> ExhaustFire;
    dl::Ref<dl::GameObject> ExhaustBoost;
    std::vector<dl::Ref<dl::ParticleEmitter>> SkidingSmoker;
    std::vector<dl::Ref<dl::ParticleEmitter>> NormalExhaustGas;
    std::vector<dl::Ref<dl::ParticleEmitter>> HeavyExhaustGas;
    float InputSteering = 0;
    float InputMotoring = 0;
    dl::RaycastHit Hitting;
    dl::Vec3 Centering;
    bool WheelDrivingFwd = false;
    bool WheelDrivingRwd = false;
    bool HeadLing = false;
    bool Brake = false;
    bool Smoke = false;
    bool Handbrake = false;
    bool Nitro = false;
    float Rotationing = 0;
    float Mph = 0;
    float Kmh = 0;
    float SteeringAngle = 0;
    float PositionZ = 0;
    float resetTime = 0;
    float Gears = 0;
    float Seliding = 0;
    float ExhaustFireTimering = 0;
    float IndicatorNexting = 0;
    dl::FrictionCurve WheelsCurvesing{0, 0, 0, 0, 0};
    dl::Ref<AndroidPhone> Android;

    void awake() override;
    void start() override;
    void fixed_update() override;
    void on_collision_enter(const dl::Collision& Other) override;

    // Started and called by name through the registry, so they are reachable from it.
    dl::Routine ChangeGearing();
    void ExhaustFireingStop();

private:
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
    void ControllingTouch(AndroidPhone& phone);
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
};
