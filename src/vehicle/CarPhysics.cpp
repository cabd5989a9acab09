// The car controller's set-up, its physics step, input reading and speeds.
#include "vehicle/CarPhysics.h"

#include <cmath>

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "ui/SteeringWheel.h"

namespace {

// The keyboard of a car without touch controls.
constexpr auto kSteeringAxis = dl::axis_name("Horizontal");
constexpr auto kThrottleAxis = dl::axis_name("Vertical");
constexpr auto kHandbrakeKey = dl::key_name("Space");
constexpr auto kBrakeKey = dl::key_name("S");
constexpr auto kHeadlightsKey = dl::key_name("H");
constexpr auto kIndicatorKey = dl::key_name("T");

}  // namespace

void CarPhysics::awake() { FindAndroid(); }

void CarPhysics::start() {
    // The body must be found first: the centre of mass below is set on it, and without a marker it
    // is also read from it.
    FindCarBody();
    // Keeps the configured limit as the low-speed end of the blend, because Steering overwrites
    // SteerAngle each step. With the defaults 30, 10 and 100, Mph 50 gives a limit of 20.
    SteeringAngle = SteerAngle;
    Gears = 1;
    if (CarBody) CarBody->set_center_of_mass(scaled_center_of_mass());
    // Until the car first stands on a road, a fall brings it back where it was made.
    road_spot_ = newer_road_spot_ = {transform().position(), transform().euler_angles().y};
    // CatchFall measures falls from this height. Left at 0, a car made at height -40 would count
    // as fallen before a wheel had touched anything.
    ground_height_ = road_spot_.position.y;
}

void CarPhysics::fixed_update() {
    if (!CarBody) FindCarBody();
    if (!CarBody) {
        dl::log_once(describe() + "#CarBody", describe() + ": the car's object has no RigidBody; the car does not drive");
        return;
    }
    // Input goes first because the sub-steps below act on the values and flags it sets.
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
    // Last of the sub-steps because it can move the car, after which the contact in `rear` would
    // no longer match its place.
    ResetCaring();

    // Speeds come last, so every sub-step above saw those of the previous step.
    const dl::Vec3 v = CarBody->velocity();
    // MaxSpeed, ReverseMaxSpeed and GearRatio are compared on this scale, where a velocity of
    // length 10 reads 20.
    Mph = 2 * v.length();
    Kmh = 3.3f * v.length();
    if (Speeding) Speeding->volume = 0.5f * dl::clamp(Mph / 150, 0.0f, 1.0f);
    // Saturates at a forward speed of 1, so it serves as a direction: positive rolling forward,
    // negative rolling backward, 0 at rest.
    PositionZ = dl::clamp(transform().inverse_transform_direction(v).z, -1.0f, 1.0f);

    // Both flags are written together because Motoring drives nothing when they are equal. Any
    // other type leaves them as they were.
    if (_wheelTypeChoise == WheelType::RWD) {
        WheelDrivingFwd = false;
        WheelDrivingRwd = true;
    } else if (_wheelTypeChoise == WheelType::FWD) {
        WheelDrivingFwd = true;
        WheelDrivingRwd = false;
    }

    if (!Android) FindAndroid();
    if (dl::input().key_down(kHeadlightsKey)) HeadLing = !HeadLing;
    if (ExhaustBoost) ExhaustBoost->set_active(Nitro);
    if (dl::input().key_down(kIndicatorKey)) {
        // Lightsing shows 0 as off, 1 as the first two lamps, 2 as the last two and 3 as all four.
        // The wrap follows at once, so 3 goes to 0 within the step.
        IndicatorNexting += 1;
        if (IndicatorNexting > 3) IndicatorNexting = 0;
    }
}

void CarPhysics::FindAndroid() {
    if (dl::GameObject* features = dl::find_with_tag(Tags::Features)) Android = features->get_component<CarInput>();
}

void CarPhysics::FindCarBody() {
    CarBody = get_component<dl::RigidBody>();
    // Set here so that a body found only by the retry in fixed_update gets the same spin limit.
    if (CarBody) CarBody->max_angular_velocity = 5;
}

dl::Vec3 CarPhysics::scaled_center_of_mass() const {
    // Without a marker the body's own centre is returned, so setting it again changes nothing.
    if (!CenterOfMass) return CarBody ? CarBody->center_of_mass() : dl::Vec3{};
    return dl::scale(CenterOfMass->local_position(), transform().local_scale());
}

// ---- input ----

// Without a touch-control component in the level the car listens to the keyboard.
void CarPhysics::Controlling() {
    CarInput* phone = Android.get();
    const CarInput::State touch = phone ? phone->Read() : CarInput::State{};
    if (touch.Android) ControllingTouch(*phone, touch);
    else ControllingKeyboard();
}

void CarPhysics::ControllingKeyboard() {
    dl::Input& in = dl::input();
    InputSteering = in.axis(kSteeringAxis);
    InputMotoring = in.axis(kThrottleAxis);
    if (in.key(kHandbrakeKey)) {
        Smoke = true;
        Handbrake = true;
    } else if (in.key(kBrakeKey) && Mph > 5 && PositionZ >= 0) {
        // At Mph 5 or less, or rolling backward, this key leaves Brake off, so Motoring puts no
        // brake torque against the throttle.
        Brake = true;
        Smoke = false;
    } else {
        Brake = Smoke = Handbrake = false;
    }
}

void CarPhysics::ControllingTouch(CarInput& phone, const CarInput::State& touch) {
    const bool back = touch.Back;
    const bool hand_brake = touch.HandBrake;
    const bool brake = touch.Brake;
    const int scheme = touch.Controls;
    switch (scheme) {
    case ControlScheme::Buttons:
    case ControlScheme::Automatic:
        InputSteering = touch.Horizontal;
        InputMotoring = touch.Vertical;
        break;
    case ControlScheme::SteeringWheel:
        // A missing wheel control leaves the steering where it was.
        if (touch.SteeringWheel) InputSteering = *touch.SteeringWheel;
        InputMotoring = touch.Vertical;
        break;
    case ControlScheme::Tilt:
        // Doubled so that a reading of 0.5 already gives full steering of 1.
        InputSteering = dl::input().acceleration().x * 2;
        InputMotoring = touch.Vertical;
        break;
    default:
        // An unknown scheme keeps the previous step's inputs and brake flags.
        return;
    }

    if (hand_brake) {
        Smoke = true;
        Handbrake = true;
    } else if (scheme != ControlScheme::Automatic) {
        if (brake && !back) {
            Brake = true;
            Smoke = false;
        } else {
            Brake = Smoke = Handbrake = false;
        }
    } else {
        // Once the car stops or rolls backward the brake lets go, so the same press no longer
        // holds it against reverse torque.
        if (brake && Mph > 0 && PositionZ > 0) {
            Brake = true;
            Smoke = false;
        } else {
            Brake = Smoke = Handbrake = false;
        }
    }
    // `touch` was read before this call, so InputMotoring for this step is already settled.
    if (scheme == ControlScheme::Automatic) phone.HoldGas(!back);
}

// ---- scene data by index ----

dl::PhysicsWheel* CarPhysics::wheel(int index) {
    // A bad index and an empty slot both come back as null, so callers need a single test.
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
        // A missing wheel counts as one in the air, which keeps SkidMarksing silent and smokeless.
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
    DL_REGISTER_FIELDS(CAR_PHYSICS_FIELDS);
    // Registered by hand between the two lists to hold its place in the order, and because only
    // the hit's point is exposed.
    t.property<dl::Vec3>("Hitting", [](const CarPhysics& c) { return c.Hitting.point; }, nullptr);
    DL_REGISTER_FIELDS(CAR_PHYSICS_STATE_FIELDS);
    t.routine("ChangeGearing", &CarPhysics::ChangeGearing);
    t.op("ExhaustFireingStop", &CarPhysics::ExhaustFireingStop);
}
