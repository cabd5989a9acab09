// The car controller's set-up, its physics step, input reading and speeds.
#include "vehicle/CarPhysics.h"

#include <cmath>

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "input/Input.h"
#include "ui/SteeringWheel.h"

void CarPhysics::awake() { FindAndroid(); }

void CarPhysics::start() {
    FindCarBody();
    SteeringAngle = SteerAngle;
    Gears = 1;
    if (CarBody) CarBody->set_center_of_mass(scaled_center_of_mass());
    // Until the car first stands on a road, a fall brings it back where it was made.
    road_spot_ = newer_road_spot_ = {transform().position(), transform().euler_angles().y};
    ground_height_ = road_spot_.position.y;
}

void CarPhysics::fixed_update() {
    if (!CarBody) FindCarBody();
    if (!CarBody) {
        dl::log_once(describe() + "#CarBody", describe() + ": the car's object has no RigidBody; the car does not drive");
        return;
    }
    Controlling();
    Steering();
    Motoring();
    Gearsing();
    WheelsMeshing();
    // Wheel 3's contact, read once for the three sub-steps that ask: in between, the sub-steps
    // only push the body, set springs, camber and grip, and change the controller's own values;
    // none moves the car or touches a wheel's contact.
    const dl::WheelHit rear = rear_right_hit();
    ChassisPhysics(rear);
    AntiRollBars();
    WheelCambering();
    EasySuspensiong();
    WheelingPhysics(rear);
    SkidMarksing(rear);
    HeavyGasing();
    Lightsing();
    ExhaustFireing();
    ResetCaring();

    // Speeds come last, so every sub-step above saw those of the previous step.
    const dl::Vec3 v = CarBody->velocity();
    Mph = 2 * v.length();
    Kmh = 3.3f * v.length();
    if (Speeding) Speeding->volume = 0.5f * dl::clamp(Mph / 150, 0.0f, 1.0f);
    PositionZ = dl::clamp(transform().inverse_transform_direction(v).z, -1.0f, 1.0f);

    if (_wheelTypeChoise == WheelType::RWD) {
        WheelDrivingFwd = false;
        WheelDrivingRwd = true;
    } else if (_wheelTypeChoise == WheelType::FWD) {
        WheelDrivingFwd = true;
        WheelDrivingRwd = false;
    }

    if (!Android) FindAndroid();
    if (dl::input().key_down("H")) HeadLing = !HeadLing;
    if (ExhaustBoost) ExhaustBoost->set_active(Nitro);
    if (dl::input().key_down("T")) {
        IndicatorNexting += 1;
        if (IndicatorNexting > 3) IndicatorNexting = 0;
    }
}

void CarPhysics::FindAndroid() {
    if (dl::GameObject* features = dl::find_with_tag("Features")) Android = features->get_component<AndroidPhone>();
}

void CarPhysics::FindCarBody() {
    CarBody = get_component<dl::RigidBody>();
    if (CarBody) CarBody->max_angular_velocity = 5;
}

dl::Vec3 CarPhysics::scaled_center_of_mass() const {
    if (!CenterOfMass) return CarBody ? CarBody->center_of_mass() : dl::Vec3{};
    return dl::scale(CenterOfMass->local_position(), transform().local_scale());
}

// ---- input ----

// Without a touch-control component in the level the car listens to the keyboard.
void CarPhysics::Controlling() {
    AndroidPhone* phone = Android.get();
    if (phone && phone->Android) ControllingTouch(*phone);
    else ControllingKeyboard();
}

void CarPhysics::ControllingKeyboard() {
    dl::Input& in = dl::input();
    InputSteering = in.axis("Horizontal");
    InputMotoring = in.axis("Vertical");
    if (in.key("Space")) {
        Smoke = true;
        Handbrake = true;
    } else if (in.key("S") && Mph > 5 && PositionZ >= 0) {
        Brake = true;
        Smoke = false;
    } else {
        Brake = Smoke = Handbrake = false;
    }
}

void CarPhysics::ControllingTouch(AndroidPhone& phone) {
    const bool back = phone.Back;
    const bool hand_brake = phone.HandBrake;
    const bool brake = phone.Brake;
    const int scheme = phone.Controls;
    switch (scheme) {
    case 0:
    case 2:
        InputSteering = phone.Horizontal;
        InputMotoring = phone.Vertical;
        break;
    case 1:
        // A missing wheel control leaves the steering where it was.
        if (phone.SteeringControl) InputSteering = phone.SteeringControl->value();
        InputMotoring = phone.Vertical;
        break;
    case 3:
        InputSteering = dl::input().acceleration().x * 2;
        InputMotoring = phone.Vertical;
        break;
    default:
        return;
    }

    if (hand_brake) {
        Smoke = true;
        Handbrake = true;
    } else if (scheme != 2) {
        if (brake && !back) {
            Brake = true;
            Smoke = false;
        } else {
            Brake = Smoke = Handbrake = false;
        }
    } else {
        if (brake && Mph > 0 && PositionZ > 0) {
            Brake = true;
            Smoke = false;
        } else {
            Brake = Smoke = Handbrake = false;
        }
    }
    if (scheme == 2) phone.Gas = !back;
}

// ---- scene data by index ----

dl::PhysicsWheel* CarPhysics::wheel(int index) {
    auto* slot = dl::checked_at(WheelsColliders, index, *this, "WheelsColliders");
    return slot ? slot->get() : nullptr;
}

dl::Transform* CarPhysics::visible_wheel(int index) {
    auto* slot = dl::checked_at(WheelsTransforms, index, *this, "WheelsTransforms");
    return slot ? slot->get() : nullptr;
}

dl::GameObject* CarPhysics::indicator(int index) {
    auto* slot = dl::checked_at(Indicatoring, index, *this, "Indicatoring");
    return slot ? slot->get() : nullptr;
}

bool CarPhysics::all_wheels_grounded() {
    for (int k = 0; k < 4; ++k) {
        const dl::PhysicsWheel* w = wheel(k);
        if (!w || !w->is_grounded()) return false;
    }
    return true;
}

dl::WheelHit CarPhysics::rear_right_hit() {
    dl::WheelHit hit;
    if (dl::PhysicsWheel* w = wheel(3)) w->get_ground_hit(hit);
    return hit;
}

// ---- registration ----

DL_COMPONENT(CarPhysics) {
    t.field("WheelsTransforms", &CarPhysics::WheelsTransforms);
    t.field("WheelsColliders", &CarPhysics::WheelsColliders);
    t.field("SteerAngle", &CarPhysics::SteerAngle);
    t.field("HighSpeedSteerAngle", &CarPhysics::HighSpeedSteerAngle);
    t.field("HighSpeedSteerAngleAtspeed", &CarPhysics::HighSpeedSteerAngleAtspeed);
    t.field("CurrentGear", &CarPhysics::CurrentGear);
    t.field("GearRatio", &CarPhysics::GearRatio);
    t.field("EngineTorque", &CarPhysics::EngineTorque);
    t.field("MaxSpeed", &CarPhysics::MaxSpeed);
    t.field("ReverseMaxSpeed", &CarPhysics::ReverseMaxSpeed);
    t.field("BrakeTorgue", &CarPhysics::BrakeTorgue);
    t.field("CenterOfMass", &CarPhysics::CenterOfMass);
    t.field("Chassis", &CarPhysics::Chassis);
    t.field("SteeringWheeling", &CarPhysics::SteeringWheeling);
    t.field("ChassisVerticalLean", &CarPhysics::ChassisVerticalLean);
    t.field("ChassisHorizontalLean", &CarPhysics::ChassisHorizontalLean);
    t.field("AntiRolling", &CarPhysics::AntiRolling);
    t.field("WheelsPhysics", &CarPhysics::WheelsPhysics);
    t.field("_wheelTypeChoise", &CarPhysics::_wheelTypeChoise, {"FWD", "RWD"});
    t.field("AutoBraking", &CarPhysics::AutoBraking);
    t.field("naturalFrequency", &CarPhysics::naturalFrequency);
    t.field("dampingRatio", &CarPhysics::dampingRatio);
    t.field("forceShift", &CarPhysics::forceShift);
    t.field("TurningUp", &CarPhysics::TurningUp);
    t.field("setSuspensionDistance", &CarPhysics::setSuspensionDistance);
    t.field("Heading", &CarPhysics::Heading);
    t.field("Braking", &CarPhysics::Braking);
    t.field("Reversing", &CarPhysics::Reversing);
    t.field("Indicatoring", &CarPhysics::Indicatoring);
    t.field("Engine", &CarPhysics::Engine);
    t.field("Gearing", &CarPhysics::Gearing);
    t.field("Speeding", &CarPhysics::Speeding);
    t.field("Indicator", &CarPhysics::Indicator);
    t.field("Impacting", &CarPhysics::Impacting);
    t.field("Skidmarksing", &CarPhysics::Skidmarksing);
    t.field("Skidmarks", &CarPhysics::Skidmarks);
    t.field("Sparkleting", &CarPhysics::Sparkleting);
    t.field("ExhaustFire", &CarPhysics::ExhaustFire);
    t.field("ExhaustBoost", &CarPhysics::ExhaustBoost);
    t.field("SkidingSmoker", &CarPhysics::SkidingSmoker);
    t.field("NormalExhaustGas", &CarPhysics::NormalExhaustGas);
    t.field("HeavyExhaustGas", &CarPhysics::HeavyExhaustGas);
    t.field("InputSteering", &CarPhysics::InputSteering);
    t.field("InputMotoring", &CarPhysics::InputMotoring);
    // A scratch ray hit: its point is what there is to show.
    t.property<dl::Vec3>("Hitting", [](const CarPhysics& c) { return c.Hitting.point; }, nullptr);
    t.field("Centering", &CarPhysics::Centering);
    t.field("WheelDrivingFwd", &CarPhysics::WheelDrivingFwd);
    t.field("WheelDrivingRwd", &CarPhysics::WheelDrivingRwd);
    t.field("HeadLing", &CarPhysics::HeadLing);
    t.field("Brake", &CarPhysics::Brake);
    t.field("Smoke", &CarPhysics::Smoke);
    t.field("Handbrake", &CarPhysics::Handbrake);
    t.field("Nitro", &CarPhysics::Nitro);
    t.field("Rotationing", &CarPhysics::Rotationing);
    t.field("Mph", &CarPhysics::Mph);
    t.field("Kmh", &CarPhysics::Kmh);
    t.field("SteeringAngle", &CarPhysics::SteeringAngle);
    t.field("PositionZ", &CarPhysics::PositionZ);
    t.field("resetTime", &CarPhysics::resetTime);
    t.field("Gears", &CarPhysics::Gears);
    t.field("Seliding", &CarPhysics::Seliding);
    t.field("ExhaustFireTimering", &CarPhysics::ExhaustFireTimering);
    t.field("IndicatorNexting", &CarPhysics::IndicatorNexting);
    t.field("WheelsCurvesing", &CarPhysics::WheelsCurvesing);
    t.field("Android", &CarPhysics::Android);
    t.routine("ChangeGearing", &CarPhysics::ChangeGearing);
    t.op("ExhaustFireingStop", &CarPhysics::ExhaustFireingStop);
}
