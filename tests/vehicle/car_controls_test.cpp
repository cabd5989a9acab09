// Input reading, the drive layout, the speed values and the keys the car answers to.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ObjectFields.h"
#include "car_world.h"
#include "content/ContentLibrary.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "input/Input.h"
#include "platform/content/content_test_support.h"
#include "ui/SteeringWheel.h"

#include "kit/Cases.h"

namespace car_test {
namespace {

// ---- drive layout ----

struct LayoutCase : dl::test::Named {
    // May hold a value outside the named layouts; the row "Other" uses 2 to show that neither pair
    // is driven then.
    WheelType layout;
    bool front_driven, rear_driven;
};

class DriveLayouts : public testing::TestWithParam<LayoutCase> {};

// W is held from the start, yet the first step leaves all four wheels without torque whatever the
// layout. The chosen pair only receives torque in the steps after it.
TEST_P(DriveLayouts, FirstStepDrivesNothingThenTheLayoutsPairIsDriven) {
    const auto c = GetParam();
    CarWorld w;
    w.physics()._wheelTypeChoise = c.layout;
    w.key("W", true);
    w.step();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).motor_torque, 0) << "wheel " << k << " in the first step";
    w.step(5);
    const float torque = w.physics().EngineTorque * w.physics().InputMotoring;
    // Without this floor the comparison below could pass with zero on both sides before the
    // throttle input has built up.
    ASSERT_GT(torque, 1);
    for (int k = 0; k < 4; ++k) {
        // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
        const bool driven = k < 2 ? c.front_driven : c.rear_driven;
        EXPECT_FLOAT_EQ(w.wheel(k).motor_torque, driven ? torque : 0) << "wheel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DriveLayouts,
                         testing::Values(LayoutCase{"FWD", WheelType::FWD, true, false},
                                         LayoutCase{"RWD", WheelType::RWD, false, true},
                                         LayoutCase{"Other", static_cast<WheelType>(2), false, false}), dl::test::case_name);

// The first step, with the default FWD, raises the front flag. Layout 7 then writes neither flag,
// so the front one stays true and the rear one false. A car that starts with an unknown layout has
// both false and drives nothing.
TEST(DriveFlags, AnUnknownLayoutLeavesBothFlagsAsTheyWere) {
    CarWorld w;
    w.step();
    ASSERT_TRUE(w.physics().WheelDrivingFwd);
    w.physics()._wheelTypeChoise = static_cast<WheelType>(7);
    w.step(3);
    EXPECT_TRUE(w.physics().WheelDrivingFwd);
    EXPECT_FALSE(w.physics().WheelDrivingRwd);
}

// ---- keyboard ----

struct KeyboardCase : dl::test::Named {
    bool space, s;
    float mph, position_z;
    // Value put into Brake just before the tested step. It tells a flag that was left alone from
    // one that was written.
    bool brake_before;
    bool brake, smoke, handbrake;
};

class KeyboardBrakes : public testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardBrakes, SetTheFlagsOfTheirCase) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = c.mph;
    w.conditions->position_z = c.position_z;
    w.step();
    // Seeded after the first step, because a step with no key held clears Brake, as the row
    // NothingClearsAll shows.
    w.physics().Brake = c.brake_before;
    w.key("Space", c.space);
    w.key("S", c.s);
    w.step();
    EXPECT_EQ(w.physics().Brake, c.brake);
    EXPECT_EQ(w.physics().Smoke, c.smoke);
    EXPECT_EQ(w.physics().Handbrake, c.handbrake);
}

// S brakes at 10 mph while rolling forward, but not at 5 mph and not with a negative position_z.
// Space sets Smoke and Handbrake and leaves Brake as it found it: true stays true in
// SpaceKeepsBrake, false stays false in SpaceWithoutBrake. With no key held all three flags end up
// false.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardBrakes,
    testing::Values(KeyboardCase{"SRollingForward", false, true, 10, 1, false, true, false, false},
                    KeyboardCase{"SAtFive", false, true, 5, 1, false, false, false, false},
                    KeyboardCase{"SRollingBackward", false, true, 10, -0.5f, false, false, false, false},
                    KeyboardCase{"SpaceKeepsBrake", true, false, 10, 1, true, true, true, true},
                    KeyboardCase{"SpaceAndS", true, true, 10, 1, true, true, true, true},
                    KeyboardCase{"SpaceWithoutBrake", true, false, 0, 0, false, false, true, true},
                    KeyboardCase{"NothingClearsAll", false, false, 10, 1, true, false, false, false}), dl::test::case_name);

// At rest S does not count as a brake, so the car can be put into reverse with it. The axis builds
// up over several steps, hence the 20 steps before it is expected below -0.9.
TEST(Keyboard, StandingStillKeySActsOnlyThroughTheVerticalAxis) {
    CarWorld w;
    w.key("S", true);
    w.step(20);
    EXPECT_FALSE(w.physics().Brake);
    EXPECT_LT(w.physics().InputMotoring, -0.9f);
    EXPECT_FLOAT_EQ(w.physics().InputMotoring, dl::input().axis("Vertical"));
}

// ---- touch ----

struct TouchCase : dl::test::Named {
    // Control scheme number of the phone: the rows use 0 for buttons, 1 for the wheel, 2 for
    // automatic gas and 3 for tilt. 4 stands for a number the controller does not handle.
    int scheme;
    bool held_brake, back, hand_brake;
    float mph, position_z;
    bool brake_before;
    bool brake, smoke, handbrake;
};

class TouchBrakes : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchBrakes, SetTheFlagsOfTheirScheme) {
    const auto c = GetParam();
    CarWorld w({.touch_controls = true});
    w.conditions->mph = c.mph;
    w.conditions->position_z = c.position_z;
    w.step();
    // Brake and the phone's fields are set only after the first step, so that step cannot consume
    // or overwrite the case's starting state.
    w.physics().Brake = c.brake_before;
    w.phone->Controls = c.scheme;
    w.phone->Brake = c.held_brake;
    w.phone->Back = c.back;
    w.phone->HandBrake = c.hand_brake;
    w.step();
    EXPECT_EQ(w.physics().Brake, c.brake);
    EXPECT_EQ(w.physics().Smoke, c.smoke);
    EXPECT_EQ(w.physics().Handbrake, c.handbrake);
}

// With buttons, Back does more than block the brake: Brake was true and is cleared. The wheel
// scheme brakes even at rest, while scheme 2 wants the car rolling forward and takes no notice of
// Back. The hand brake sets Smoke and Handbrake and leaves Brake alone, so TiltHandBrake ends with
// the true it began with. Under scheme 4 the pressed hand brake has no effect and all three flags
// keep their values.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchBrakes,
    testing::Values(TouchCase{"Buttons", 0, true, false, false, 10, 1, false, true, false, false},
                    TouchCase{"ButtonsBackBlocks", 0, true, true, false, 10, 1, true, false, false, false},
                    TouchCase{"WheelStandingStill", 1, true, false, false, 0, 0, false, true, false, false},
                    TouchCase{"TiltHandBrake", 3, false, false, true, 10, 1, true, true, true, true},
                    TouchCase{"AutoStandingStill", 2, true, false, false, 0, 0, false, false, false, false},
                    TouchCase{"AutoRollingBackward", 2, true, false, false, 10, -1, false, false, false, false},
                    TouchCase{"AutoRolling", 2, true, false, false, 10, 1, false, true, false, false},
                    TouchCase{"AutoBackDoesNotBlock", 2, true, true, false, 10, 1, false, true, false, false},
                    TouchCase{"AutoHandBrake", 2, false, false, true, 0, 0, false, false, true, true},
                    TouchCase{"UnknownSchemeChangesNothing", 4, false, false, true, 10, 1, true, true, false, false}), dl::test::case_name);

struct SchemeCase {
    int scheme;
    float steering, motoring;   // expected, from Horizontal 0.4, Vertical 0.7, wheel 0, tilt x 0.3
    // Lets gtest print the failing row as a scheme number instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const SchemeCase& c) {
        return os << "scheme " << c.scheme;
    }
};

class TouchSchemes : public testing::TestWithParam<SchemeCase> {};

TEST_P(TouchSchemes, ReadTheirSteeringAndThrottle) {
    const auto c = GetParam();
    CarWorld w({.touch_controls = true});
    dl::GameObject& wheel_object = w.scene().create_object("SteeringControl");
    w.phone->SteeringControl = &wheel_object.add_component<dl::SteeringWheel>();
    // Emulation is switched off so that the acceleration set on the next line is what the tilt
    // scheme reads.
    dl::input().set_tilt_emulation(false);
    dl::input().set_acceleration({0.3f, -0.95f, 0});
    w.step();
    // -0.9 differs from every value the handled schemes give, so an input that nobody wrote in the
    // tested step can be recognised.
    w.physics().InputSteering = -0.9f;
    w.physics().InputMotoring = -0.9f;
    w.phone->Controls = c.scheme;
    w.phone->Horizontal = 0.4f;
    w.phone->Vertical = 0.7f;
    w.step();
    // The input object is reached through a global function and outlives this world, so the
    // setting is put back for the tests that follow.
    dl::input().set_tilt_emulation(true);
    EXPECT_NEAR(w.physics().InputSteering, c.steering, 1e-5f);
    EXPECT_NEAR(w.physics().InputMotoring, c.motoring, 1e-5f);
}

// Schemes 0 and 2 take steering from Horizontal. Scheme 1 takes it from the on-screen wheel, which
// rests at 0. Scheme 3 gives twice the tilt, 2 x 0.3 = 0.6. All four take the throttle from
// Vertical. Scheme 5 writes neither input, so both stay at -0.9.
INSTANTIATE_TEST_SUITE_P(Table, TouchSchemes,
                         testing::Values(SchemeCase{0, 0.4f, 0.7f}, SchemeCase{1, 0, 0.7f}, SchemeCase{2, 0.4f, 0.7f},
                                         SchemeCase{3, 0.6f, 0.7f}, SchemeCase{5, -0.9f, -0.9f}),
                                         dl::test::case_name);

// In scheme 2 Gas is the opposite of Back and is written anew in every tested step. A Gas set to
// false by hand therefore lasts only until the next step, when it is true again because Back is
// not held.
TEST(TouchAutomatic, GasFollowsBackEveryStep) {
    CarWorld w({.touch_controls = true});
    w.phone->Controls = 2;
    w.step();
    EXPECT_TRUE(w.phone->Gas);
    w.phone->Back = true;
    w.step();
    EXPECT_FALSE(w.phone->Gas);
    w.phone->Back = false;
    w.phone->Gas = false;
    w.step();
    EXPECT_TRUE(w.phone->Gas);
}

// The phone component exists here, but its Android switch is off. Its Vertical of 0.7 must not
// reach the car, so the throttle is expected to match the keyboard axis and to pass 0.9.
TEST(TouchControls, OffMeansTheKeyboardDrives) {
    CarWorld w({.touch_controls = true});
    w.phone->Android = false;
    w.phone->Vertical = 0.7f;
    w.key("W", true);
    w.step(20);
    EXPECT_FLOAT_EQ(w.physics().InputMotoring, dl::input().axis("Vertical"));
    EXPECT_GT(w.physics().InputMotoring, 0.9f);
}

// Steps without touch controls leave the reference empty and do not end the search. An object
// added later, with the tag and the component both in place, is picked up in the very next step.
TEST(TouchControls, AreLookedUpAgainUntilTheyExist) {
    CarWorld w;
    w.step(2);
    EXPECT_FALSE(w.physics().Android);
    dl::GameObject& features = w.scene().create_object("Features");
    features.set_tag("Features");
    AndroidPhone& phone = features.add_component<AndroidPhone>();
    w.step();
    EXPECT_EQ(w.physics().Android.get(), &phone);
}

// ---- speeds ----

TEST(Speeds, MphIsTwiceAndKmhThreePointThreeTimesTheBodySpeed) {
    // High in the air with no ground, and with gravity off below, nothing pushes the car between
    // setting the velocity and reading the speeds.
    CarWorld w({.car_position = {0, 50, 0}, .ground = false});
    w.body().use_gravity = false;
    w.step();
    w.body().set_velocity({0, 0, 20});
    w.step();
    // The car's step runs before the physics of the same step, so it saw exactly 20.
    EXPECT_FLOAT_EQ(w.physics().Mph, 40);
    // 20 x 3.3 = 66. The factor is the controller's own, not twice the usual ratio of km to miles.
    EXPECT_FLOAT_EQ(w.physics().Kmh, 66);
    // Speed noise grows in proportion to Mph, reaching half volume at 150; at 40 it is 0.5 x 40 /
    // 150, about 0.133.
    EXPECT_NEAR(w.sound("SpeedSound")->volume, 0.5f * w.physics().Mph / 150, 1e-6f);
}

struct ForwardCase {
    // Heading in degrees about the vertical axis; the velocity below it is in world axes.
    float yaw;
    dl::Vec3 velocity;
    float position_z;
    friend std::ostream& operator<<(std::ostream& os, const ForwardCase& c) {
        return os << "yaw " << c.yaw << " velocity " << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
    }
};

class PositionZ : public testing::TestWithParam<ForwardCase> {};

// PositionZ is the z part of the velocity after turning it into the car's own axes, held between
// -1 and 1. It therefore gives the direction of travel, and the true speed only below 1.
TEST_P(PositionZ, IsTheForwardSpeedInTheCarsAxesClamped) {
    const auto c = GetParam();
    CarWorld w({.car_position = {0, 50, 0}, .car_rotation = dl::quat_from_euler(0, c.yaw, 0), .ground = false});
    w.body().use_gravity = false;
    w.step();
    w.body().set_velocity(c.velocity);
    // Any spin left from the first step would turn the car and change its forward axis.
    w.body().set_angular_velocity({});
    w.step();
    EXPECT_NEAR(w.physics().PositionZ, c.position_z, 0.01f);
}

// 0.5 passes unchanged while 3 is cut to 1 and -1.5 to -1. A yaw of 90 points the car along world
// x, so {3, 0, 0} is full forward and {0, 0, 3} is purely sideways and gives 0.
INSTANTIATE_TEST_SUITE_P(Table, PositionZ,
                         testing::Values(ForwardCase{0, {0, 0, 0.5f}, 0.5f}, ForwardCase{0, {0, 0, 3}, 1},
                                         ForwardCase{0, {0, 0, -1.5f}, -1}, ForwardCase{0, {-20, 0, 0}, 0},
                                         ForwardCase{90, {3, 0, 0}, 1}, ForwardCase{90, {0, 0, 3}, 0}),
                                         dl::test::case_name);

// Here the car really drives backwards instead of being given a velocity. The assertion first
// makes sure it is faster than 1 in reverse, so that the exact -1 comes from the clamp.
TEST(Speeds, ABackwardMovingCarHasPositionZMinusOne) {
    CarWorld w;
    w.key("Down", true);
    w.step(150);
    ASSERT_LT(w.car.root->transform().inverse_transform_direction(w.body().velocity()).z, -1);
    EXPECT_FLOAT_EQ(w.physics().PositionZ, -1);
}

// ---- keys H and T, the boost flame ----

TEST(Keys, HTogglesTheHeadlightsOncePerPress) {
    CarWorld w;
    w.step();
    w.tap("H");
    EXPECT_TRUE(w.physics().HeadLing);
    // Steps without a new press must not flip the lights back.
    w.step(5);
    EXPECT_TRUE(w.physics().HeadLing);
    w.tap("H");
    EXPECT_FALSE(w.physics().HeadLing);
}

TEST(Keys, TCyclesTheIndicatorsFromWhereverTheyStand) {
    CarWorld w;
    w.step();
    const float expected[] = {1, 2, 3, 0};
    for (float e : expected) {
        w.tap("T");
        EXPECT_EQ(w.physics().IndicatorNexting, e);
    }
    // The next state is worked out from the field itself, with no separate counter: after 2 is
    // written from outside, one tap gives 3.
    w.physics().IndicatorNexting = 2;
    w.tap("T");
    EXPECT_EQ(w.physics().IndicatorNexting, 3);
}

// The flame object is switched on and off by the step that follows a change of Nitro, in both
// directions.
TEST(Keys, TheBoostFlameShowsExactlyWhileNitro) {
    CarWorld w;
    w.step();
    EXPECT_FALSE(w.object("ExhaustBoost")->active_self());
    w.physics().Nitro = true;
    w.step();
    EXPECT_TRUE(w.object("ExhaustBoost")->active_self());
    w.physics().Nitro = false;
    w.step();
    EXPECT_FALSE(w.object("ExhaustBoost")->active_self());
}

}  // namespace
}  // namespace car_test

namespace car_test {
namespace {

// The field table of the car controller as content, the console and the other components meet
// it: every public field under its own name, with the kind of value it holds.
TEST(Registration, EveryPublicFieldHoldsItsKindOfValue) {
    // Looked up by name, as content and the console do; the checks below all depend on the type
    // being registered.
    const dl::TypeInfo* type = dl::Registry::instance().find("CarPhysics");
    ASSERT_NE(type, nullptr);
    const std::string transforms = "array<ref<Transform>>", object = "ref<GameObject>", objects = "array<ref<GameObject>>",
                      sound = "ref<AudioSource>", sounds = "array<ref<AudioSource>>", emitters = "array<ref<ParticleEmitter>>";
    // The order of the rows matters, because each is compared with the registered field at the
    // same position. A new public field needs its row at the place where it is registered. The
    // drive layout is listed as an int, which is why it can take numbers without a name.
    const std::pair<const char*, std::string> fields[] = {
        {"WheelsTransforms", transforms}, {"WheelsColliders", "array<ref<PhysicsWheel>>"}, {"SteerAngle", "float"},
        {"HighSpeedSteerAngle", "float"}, {"HighSpeedSteerAngleAtspeed", "float"}, {"CurrentGear", "int"},
        {"GearRatio", "array<int>"}, {"EngineTorque", "float"}, {"MaxSpeed", "float"}, {"ReverseMaxSpeed", "float"},
        {"BrakeTorgue", "float"}, {"CenterOfMass", "ref<Transform>"}, {"Chassis", object}, {"SteeringWheeling", object},
        {"ChassisVerticalLean", "float"}, {"ChassisHorizontalLean", "float"}, {"AntiRolling", "float"},
        {"WheelsPhysics", "int"}, {"_wheelTypeChoise", "int"}, {"AutoBraking", "bool"}, {"naturalFrequency", "float"},
        {"dampingRatio", "float"}, {"forceShift", "float"}, {"TurningUp", "float"}, {"setSuspensionDistance", "bool"},
        {"Heading", object}, {"Braking", object}, {"Reversing", object}, {"Indicatoring", objects}, {"Engine", sound},
        {"Gearing", sound}, {"Speeding", sound}, {"Indicator", sound}, {"Impacting", sounds}, {"Skidmarksing", sounds},
        {"Skidmarks", object}, {"Sparkleting", "template"}, {"ExhaustFire", object}, {"ExhaustBoost", object},
        {"SkidingSmoker", emitters}, {"NormalExhaustGas", emitters}, {"HeavyExhaustGas", emitters},
        {"InputSteering", "float"}, {"InputMotoring", "float"}, {"Hitting", "vec3"}, {"Centering", "vec3"},
        {"WheelDrivingFwd", "bool"}, {"WheelDrivingRwd", "bool"}, {"HeadLing", "bool"}, {"Brake", "bool"},
        {"Smoke", "bool"}, {"Handbrake", "bool"}, {"Nitro", "bool"}, {"Rotationing", "float"}, {"Mph", "float"},
        {"Kmh", "float"}, {"SteeringAngle", "float"}, {"PositionZ", "float"}, {"resetTime", "float"}, {"Gears", "float"},
        {"Seliding", "float"}, {"ExhaustFireTimering", "float"}, {"IndicatorNexting", "float"},
        {"WheelsCurvesing", "friction_curve"}, {"Android", "ref<CarInput>"}};
    // Must stop the test on a mismatch, since the loop indexes the registered fields by the
    // table's size.
    ASSERT_EQ(type->fields.size(), std::size(fields)) << "a field registered that the table does not know, or missing";
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(type->fields[i].name, fields[i].first) << "registered out of order at " << i;
        const dl::FieldInfo* f = type->field(fields[i].first);
        ASSERT_NE(f, nullptr) << fields[i].first;
        EXPECT_EQ(f->kind, fields[i].second) << fields[i].first;
    }
    // Internal state stays out of the registry, so content and the console cannot reach it.
    for (const char* hidden : {"horizontalLean", "verticalLean", "CarBody"}) EXPECT_EQ(type->field(hidden), nullptr) << hidden;
    // These two are found by name as well, one as a routine and one as an operation, so renaming
    // either breaks the lookup.
    EXPECT_NE(type->routine("ChangeGearing"), nullptr);
    EXPECT_NE(type->operation("ExhaustFireingStop"), nullptr);
}

// Content, a template and the console may hold any whole number as the drive layout; the two
// named ones still read by name.
TEST(DriveLayoutField, TheConsoleTakesANumberBeyondTheNamedOnesAndThenNoWheelIsDriven) {
    CarWorld w;
    dl::set_member(*w.car.root, "CarPhysics._wheelTypeChoise", "2", dl::RefResolver::none());
    EXPECT_EQ(static_cast<int>(w.physics()._wheelTypeChoise), 2);
    EXPECT_EQ(dl::get_member(*w.car.root, "CarPhysics._wheelTypeChoise"), 2);
    w.key("W", true);
    w.step(6);
    // Shows that the throttle is really pressed, so the missing torque below comes from the layout
    // and not from a missing input.
    ASSERT_GT(w.physics().InputMotoring, 0.1f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).motor_torque, 0) << "wheel " << k;
    // The layout was unknown before the first step, so no earlier layout has raised a flag that
    // could remain.
    EXPECT_FALSE(w.physics().WheelDrivingFwd);
    EXPECT_FALSE(w.physics().WheelDrivingRwd);

    dl::set_member(*w.car.root, "CarPhysics._wheelTypeChoise", "RWD", dl::RefResolver::none());
    EXPECT_EQ(w.physics()._wheelTypeChoise, WheelType::RWD);
    // A number is taken as it stands, but a word must be one of the named layouts; any other word
    // is an error and not a silent default.
    EXPECT_THROW(dl::set_member(*w.car.root, "CarPhysics._wheelTypeChoise", "AWD", dl::RefResolver::none()),
                 dl::ConsoleError);
}

TEST(DriveLayoutField, ACarTemplateHoldingAnyWholeNumberOrANameLoads) {
    content_test::TempContent files;
    files.write("templates/cars/Layouts.json", R"({"children": [
        {"name": "Two", "components": [{"type": "CarPhysics", "_wheelTypeChoise": 2}]},
        {"name": "Rear", "components": [{"type": "CarPhysics", "_wheelTypeChoise": "RWD"}]},
        {"name": "Front", "components": [{"type": "CarPhysics", "_wheelTypeChoise": 0}]}]})");
    // Declared before the engine, which is given a pointer to it, so it is destroyed after the
    // engine. The temporary files come first and go last for the same reason.
    dl::ContentLibrary library{files.root()};
    dl::Engine engine;
    engine.set_content(&library);
    dl::GameObject* cars = engine.instantiate("Layouts", {}, dl::Quat::identity());
    ASSERT_NE(cars, nullptr);
    // Finds the child by name and returns its layout as a plain number, so that 2, which has no
    // name, can be compared too.
    const auto layout = [&](const char* name) {
        return static_cast<int>(cars->transform().find(name)->game_object().get_component<CarPhysics>()->_wheelTypeChoise);
    };
    EXPECT_EQ(layout("Two"), 2);
    EXPECT_EQ(layout("Rear"), 1);
    EXPECT_EQ(layout("Front"), 0);
}

// Built on its own, without a world or a step, so the values are those of the class and not of a
// car's setup. Gears is 0 here and becomes 1 only once the car has run a step.
TEST(Defaults, AreTheControllersOwn) {
    CarPhysics c;
    EXPECT_EQ(c.SteerAngle, 30);
    EXPECT_EQ(c.HighSpeedSteerAngle, 10);
    EXPECT_EQ(c.HighSpeedSteerAngleAtspeed, 100);
    EXPECT_EQ(c.EngineTorque, 600);
    EXPECT_EQ(c.MaxSpeed, 150);
    EXPECT_EQ(c.ReverseMaxSpeed, 40);
    EXPECT_EQ(c.BrakeTorgue, 500);
    EXPECT_EQ(c.AntiRolling, 10000);
    EXPECT_EQ(c.naturalFrequency, 10);
    EXPECT_FLOAT_EQ(c.dampingRatio, 0.8f);
    EXPECT_FLOAT_EQ(c.forceShift, 0.03f);
    EXPECT_EQ(c.TurningUp, 5);
    EXPECT_TRUE(c.setSuspensionDistance);
    EXPECT_EQ(c._wheelTypeChoise, WheelType::FWD);
    EXPECT_EQ(c.WheelsCurvesing, dl::FrictionCurve({0, 0, 0, 0, 0}));
    EXPECT_EQ(c.Gears, 0);
}

// The first step copies the SteerAngle set beforehand into SteeringAngle. That copy is needed
// because SteerAngle itself is rewritten as the speed changes.
TEST(Defaults, BeforeTheFirstFrameTheLimitIsKeptAndTheLoadIsFull) {
    CarWorld w;
    w.physics().SteerAngle = 25;
    w.step();
    EXPECT_EQ(w.physics().SteeringAngle, 25);
    EXPECT_EQ(w.physics().Gears, 1);
    EXPECT_EQ(w.body().max_angular_velocity, 5);
}

}  // namespace
}  // namespace car_test

namespace car_test {
namespace {

TEST(SceneData, AShortWheelListIsLoggedOnceAndItsWorkSkipped) {
    std::vector<std::string> lines;
    // Forgets which lines were already logged; otherwise an earlier test that logged the same line
    // would keep it from appearing here.
    dl::reset_log_once();
    auto previous = dl::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    {
        // The world lives in its own block so that it is gone before the old log sink is put back.
        CarWorld w;
        // Drops wheel 3 from the controller's list only. Engine, chassis and skid sounds are taken
        // away too, so the 30 steps also show that the rest of the car keeps working without them.
        w.physics().WheelsColliders.pop_back();
        w.physics().Engine.reset();
        w.physics().Chassis.reset();
        w.physics().Skidmarksing.clear();
        w.key("W", true);
        w.step(30);
        EXPECT_GT(w.wheel(0).motor_torque, 0);
        EXPECT_EQ(w.physics().Seliding, 0) << "no wheel 3, so never all four on the ground";
    }
    // The sink holds a reference to the local list of lines, so it must be replaced before the
    // test returns.
    dl::set_log_sink(previous);
    int wheel_lines = 0;
    // Adds 1 for each matching line. The other removed parts may log lines of their own, so only
    // those about wheel 3 are counted.
    for (const auto& l : lines) wheel_lines += l.find("CarPhysics.WheelsColliders[3]") != std::string::npos;
    EXPECT_EQ(wheel_lines, 1);
}

}  // namespace
}  // namespace car_test
