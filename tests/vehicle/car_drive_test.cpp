// Steering, drive torque, brakes, the gearbox and the engine sound.
#include <gtest/gtest.h>

#include <cmath>

#include "car_world.h"
#include "core/Log.h"

#include "kit/Cases.h"

namespace car_test {
namespace {

// ---- steering ----

struct SteerCase {
    // Speed given to the controller and the steering limit in degrees expected from it.
    float mph, limit;
    friend std::ostream& operator<<(std::ostream& os, const SteerCase& c) {
        return os << c.mph << " mph";
    }
};

class SteerLimit : public testing::TestWithParam<SteerCase> {};

TEST_P(SteerLimit, FallsWithSpeedToTheGripModesAngle) {
    const auto c = GetParam();
    CarWorld w;
    w.step(3);   // grip mode 0 sets 6 degrees at 80
    w.conditions->mph = c.mph;
    w.step();
    EXPECT_NEAR(w.physics().SteerAngle, c.limit, 1e-4f);
}

// The limit falls in a straight line from 30 at rest to 6 at 80 mph: at 40 it is 30 - 24 x 40 / 80
// = 18. Above 80 it stays at 6.
INSTANTIATE_TEST_SUITE_P(Table, SteerLimit,
                         testing::Values(SteerCase{0, 30}, SteerCase{40, 18}, SteerCase{80, 6}, SteerCase{120, 6}),
                         dl::test::case_name);

TEST(Steering, FullInputAtRestTurnsTheFrontWheelsByTheLowSpeedLimit) {
    CarWorld w;
    w.key("D", true);
    // Long enough for the steering axis to build up to exactly 1.
    w.step(30);
    ASSERT_FLOAT_EQ(w.physics().InputSteering, 1);
    const float limit = w.physics().SteerAngle;   // what the next step applies
    EXPECT_NEAR(limit, 30, 0.05f);
    // Taken before the step, because the new rotation is worked out from the old one.
    const dl::Quat before = w.car.steering_wheel->transform().local_rotation();
    w.step();
    EXPECT_FLOAT_EQ(w.wheel(0).steer_angle, limit);
    EXPECT_FLOAT_EQ(w.wheel(1).steer_angle, limit);
    EXPECT_EQ(w.wheel(2).steer_angle, 0);
    EXPECT_EQ(w.wheel(3).steer_angle, 0);
    // The steering wheel turns 100 degrees; its quaternion's x and y become its tilt in degrees.
    const dl::Quat expected = dl::quat_from_euler(before.x, before.y, -100);
    EXPECT_NEAR(dl::angle_between(w.car.steering_wheel->transform().local_rotation(), expected), 0, 0.01f);
}

// ---- drive torque ----

struct CutCase : dl::test::Named {
    const char* key;   // "W" forward, "Down" reverse
    float mph;
    bool cut;
};

class TorqueCuts : public testing::TestWithParam<CutCase> {};

// The torque asked for is EngineTorque times the throttle input. At or past the limit for its
// direction the driven pair gets 0 instead; the throttle input itself stays at full.
TEST_P(TorqueCuts, TheDrivenPairLosesItsTorqueAtTheLimits) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = c.mph;
    w.key(c.key, true);
    w.step(25);
    const float asked = w.physics().EngineTorque * w.physics().InputMotoring;
    ASSERT_GT(std::fabs(asked), 599);
    for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(w.wheel(k).motor_torque, c.cut ? 0 : asked) << k;
}

// Both limits are inclusive: 150 forward and 40 in reverse already cut, while 149 and 39 give full
// torque.
INSTANTIATE_TEST_SUITE_P(Table, TorqueCuts,
                         testing::Values(CutCase{"AtMaxSpeed", "W", 150, true}, CutCase{"BelowMaxSpeed", "W", 149, false},
                                         CutCase{"ReverseAtFifty", "Down", 50, true},
                                         CutCase{"ReverseAtLimit", "Down", 40, true},
                                         CutCase{"ReverseBelowLimit", "Down", 39, false}), dl::test::case_name);

// The cut leaves nothing behind: one step below the limit brings back the full torque, with the
// input at 1.
TEST(Motoring, TorqueReturnsOnceBelowMaxSpeed) {
    CarWorld w;
    w.key("W", true);
    w.conditions->mph = 150;
    w.step(25);
    EXPECT_EQ(w.wheel(0).motor_torque, 0);
    w.conditions->mph = 149;
    w.step();
    EXPECT_FLOAT_EQ(w.wheel(0).motor_torque, w.physics().EngineTorque);
}

// A step writes torque only to the driven pair. With rear drive the 123 put on a front wheel
// survives 25 steps, so whoever changes the layout cannot count on the other pair being set to
// zero.
TEST(Motoring, TheUndrivenPairKeepsWhateverTorqueItHad) {
    CarWorld w;
    w.physics()._wheelTypeChoise = WheelType::RWD;
    w.wheel(0).motor_torque = 123;
    w.key("W", true);
    w.step(25);
    EXPECT_EQ(w.wheel(0).motor_torque, 123);
    EXPECT_GT(w.wheel(2).motor_torque, 500);
}

struct BrakeCase : dl::test::Named {
    const char* key;   // held, or "" for none
    bool auto_braking;
    float mph;
    float brake_torque, drag;
};

class Brakes : public testing::TestWithParam<BrakeCase> {};

TEST_P(Brakes, AllFourWheelsBrakeAndTheDragFollows) {
    const auto c = GetParam();
    CarWorld w;
    w.physics().AutoBraking = c.auto_braking;
    w.conditions->mph = c.mph;
    w.conditions->position_z = 1;
    // An empty string means that no key is held and the car coasts.
    if (*c.key) w.key(c.key, true);
    w.step(25);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(w.wheel(k).brake_torque, c.brake_torque) << k;
    EXPECT_FLOAT_EQ(w.body().drag, c.drag);
}

INSTANTIATE_TEST_SUITE_P(Table, Brakes,
                         testing::Values(BrakeCase{"Handbrake", "Space", false, 0, 250, 0.55f},
                                         BrakeCase{"KeyS", "S", false, 20, 250, 0.55f},
                                         BrakeCase{"AutoBrakingCoasting", "", true, 20, 125, 0.05f},
                                         BrakeCase{"AutoBrakingThrottle", "W", true, 20, 0, 0.05f},
                                         BrakeCase{"AutoBrakingReverse", "Down", true, 20, 0, 0.05f},
                                         BrakeCase{"AutoBrakingSlow", "", true, 5, 0, 0.05f},
                                         BrakeCase{"Coasting", "", false, 20, 0, 0.05f}), dl::test::case_name);

// ---- gearbox ----

struct GearCase {
    float mph;
    int gear;
    friend std::ostream& operator<<(std::ostream& os, const GearCase& c) {
        return os << c.mph << " mph";
    }
};

class GearIndex : public testing::TestWithParam<GearCase> {};

// With boundaries 30, 60, 90 and 200, a speed of exactly 30 already counts the first one and gives
// gear 1, while 29.9 gives 0. At 199 three are counted, so the gear is 3.
TEST_P(GearIndex, CountsTheBoundariesAtOrBelowTheSpeed) {
    const auto c = GetParam();
    CarWorld w;
    w.physics().GearRatio = {30, 60, 90, 200};
    w.conditions->mph = c.mph;
    w.step();
    EXPECT_EQ(w.physics().CurrentGear, c.gear);
}

INSTANTIATE_TEST_SUITE_P(Table, GearIndex,
                         testing::Values(GearCase{0, 0}, GearCase{29.9f, 0}, GearCase{30, 1}, GearCase{45, 1},
                                         GearCase{60.7f, 2}, GearCase{199, 3}),
                                         dl::test::case_name);

TEST(GearChange, HalvesTheEngineLoadForHalfASecond) {
    CarWorld w;
    w.physics().GearRatio = {30, 60, 90, 200};
    w.conditions->mph = 59;
    w.step(2);
    EXPECT_EQ(w.physics().Gears, 1);
    EXPECT_FALSE(w.sound("GearSound")->is_playing());
    w.conditions->mph = 60.7f;
    w.step();
    EXPECT_EQ(w.physics().Gears, 0.5f);
    EXPECT_TRUE(w.sound("GearSound")->is_playing());
    // Moves off the boundary, so that no further change starts and the half second runs from the
    // first one.
    w.conditions->mph = 61.5f;
    w.step(23);   // 0.48 s after the change
    EXPECT_EQ(w.physics().Gears, 0.5f);
    // Takes the time past half a second, when the load returns to 1.
    w.step(3);
    EXPECT_EQ(w.physics().Gears, 1);
}

// Every step spent on the boundary starts another change, even while earlier ones are still
// running. Four steps at 60.3 leave four more routines, and the load is set to 0.5, not halved
// again each time.
TEST(GearChange, StartsOneRoutinePerStepOnTheBoundary) {
    CarWorld w;
    w.physics().GearRatio = {30, 60, 90, 200};
    w.step();
    const std::size_t before = w.engine.running_routines();
    w.conditions->mph = 60.3f;
    w.step(4);
    EXPECT_EQ(w.engine.running_routines(), before + 4);
    EXPECT_EQ(w.physics().Gears, 0.5f);
}

// A change needs a step whose speed lies on the boundary. 60.3 and 60.7 start one but 59.6 and
// 61.2 do not, which fits a comparison of the whole part and not of the rounded speed. The gear
// number is counted separately and still goes from 1 to 2.
TEST(GearChange, ASpeedThatJumpsOverTheBoundaryChangesNothing) {
    CarWorld w;
    w.physics().GearRatio = {30, 60, 90, 200};
    w.conditions->mph = 59.6f;
    w.step();
    w.conditions->mph = 61.2f;
    w.step();
    EXPECT_EQ(w.physics().CurrentGear, 2);
    EXPECT_EQ(w.physics().Gears, 1);
    EXPECT_FALSE(w.sound("GearSound")->is_playing());
}

struct SoundCase : dl::test::Named {
    float mph;
    const char* key;
    float pitch, volume;
};

class EngineSound : public testing::TestWithParam<SoundCase> {};

TEST_P(EngineSound, SettlesOnItsTargets) {
    const auto c = GetParam();
    CarWorld w;
    w.physics().GearRatio = {30, 60, 90, 200};
    w.conditions->mph = c.mph;
    if (*c.key) w.key(c.key, true);
    // Pitch and volume approach their targets gradually, so the test waits until they have
    // settled.
    w.step(300);
    EXPECT_NEAR(w.sound("EngineSound")->pitch, c.pitch, 1e-3f);
    EXPECT_NEAR(w.sound("EngineSound")->volume, c.volume, 1e-3f);
}

// The target pitch is the speed divided by the current gear's upper boundary, plus 0.5: 45 mph is
// in gear 1, so 45 / 60 + 0.5 = 1.25. The volume is 1 under forward throttle and 0.3 when coasting
// or reversing.
INSTANTIATE_TEST_SUITE_P(Table, EngineSound,
                         testing::Values(SoundCase{"Coasting", 45, "", 45.0f / 60 + 0.5f, 0.3f},
                                         SoundCase{"FullThrottle", 10, "W", 10.0f / 30 + 0.5f, 1},
                                         SoundCase{"Reversing", 75, "Down", 75.0f / 90 + 0.5f, 0.3f}), dl::test::case_name);

// At 250 all four boundaries are counted, so CurrentGear is 4, one past the last entry. With no
// boundary to divide by, the pitch keeps its value, and eleven steps log the missing entry once.
TEST(EngineSound, PastTheLastGearThePitchHoldsAndOneLineIsLogged) {
    std::vector<std::string> lines;
    dl::reset_log_once();
    auto previous = dl::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    {
        CarWorld w;
        w.physics().GearRatio = {30, 60, 90, 200};
        w.conditions->mph = 250;
        w.step();
        const float pitch = w.sound("EngineSound")->pitch;
        w.step(10);
        EXPECT_EQ(w.physics().CurrentGear, 4);
        EXPECT_EQ(w.sound("EngineSound")->pitch, pitch);
    }
    dl::set_log_sink(previous);
    // Must stop the test on a mismatch, because the next line reads the first entry. It also means
    // that the complete car logs nothing else.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CarPhysics.GearRatio[4]"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace car_test
