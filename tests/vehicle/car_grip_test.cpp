// The six grip modes and the visible wheels.
#include <gtest/gtest.h>

#include <cmath>

#include "car_world.h"
#include "platform/physics/test_track.h"

#include "kit/Cases.h"

namespace car_test {
namespace {

// Resting grip in modes 0 and 5 moves by 4 * kThird, about 1.333, each second.
constexpr float kThird = 1.0f / 3.0f;

// A car moving forward at `along` m/s whose rear contact slides sideways by slip angle `slip`.
dl::Vec3 sliding_velocity(float along, float slip) {
    // Inverts the slip formula, in which the sideways speed is divided by the forward speed plus
    // kMinLateralSpeed. Leaving that term out would give a smaller slip than asked for.
    return {std::tan(slip) * (along + dl::PhysicsWheel::kMinLateralSpeed), 0, along};
}

struct GripCase : dl::test::Named {
    int mode;
    float mph, slip;
    bool handbrake;
    // Seliding is set to the first value and must arrive at the second 50 steps later.
    float from, after_1s;
    dl::FrictionCurve shape;   // stiffness unused: it is always the new Seliding
    float steer_angle, at_speed;
};

class GripModes : public testing::TestWithParam<GripCase> {};

// Holds the car's motion steady, plants a starting stiffness, and lets one second pass. It then
// checks the stiffness, the two steering values the mode sets, and that the same curve reached all
// four wheels.
TEST_P(GripModes, StiffnessMovesAtFourTimesTheRate) {
    const auto c = GetParam();
    CarWorld w;
    w.physics().WheelsPhysics = c.mode;
    w.conditions->mph = c.mph;
    w.conditions->rotation = dl::Quat::identity();
    w.conditions->angular_velocity = dl::Vec3{};
    if (c.slip != 0) w.conditions->velocity = sliding_velocity(12, c.slip);
    w.key("Space", c.handbrake);
    // Two steps let the wheels find the ground and the slip take hold before the stiffness is
    // planted; otherwise the measured second would include steps without full contact.
    w.step(2);
    ASSERT_NEAR(std::fabs(w.wheel(3).sideways_slip()), c.slip, 2e-3f);
    w.physics().Seliding = c.from;
    w.step(50);
    const CarPhysics& car = w.physics();
    EXPECT_NEAR(car.Seliding, c.after_1s, 1e-3f);
    EXPECT_EQ(car.HighSpeedSteerAngle, c.steer_angle);
    EXPECT_EQ(car.HighSpeedSteerAngleAtspeed, c.at_speed);
    dl::FrictionCurve expected = c.shape;
    // The expected stiffness is taken from the car itself, already checked above, so this
    // comparison is about the curve's shape and its agreement with Seliding.
    expected.stiffness = car.Seliding;
    EXPECT_EQ(car.WheelsCurvesing, expected);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).sideways_friction, expected) << "wheel " << k;
}

// Some rows show a rate and others a limit. Mode0Sliding falls from 4 by 1.333 to 2.667, while a
// start at 1.6 stops at 1.5. Resting climbs from 0 to 1.333, but from 4.5 it comes down to 4. In
// mode 5 the handbrake has no effect on the row at 60 mph, yet at exactly 130 it selects its own
// curve and drops the grip to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GripModes,
    testing::Values(
        GripCase{"Mode0Sliding", 0, 60, 0.2f, false, 4, 4 - 4 * kThird, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode0SlidingStopsAtOneAndAHalf", 0, 60, 0.2f, false, 1.6f, 1.5f, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode0Handbrake", 0, 20, 0, true, 4, 1, {1.3f, 2.5f, 1, 2, 0}, 6, 80},
        GripCase{"Mode0Resting", 0, 20, 0, false, 0, 4 * kThird, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode0RestingComesDown", 0, 20, 0, false, 4.5f, 4, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode0AboveOneFifty", 0, 160, 0, false, 4, 4, {1.1f, 3, 1, 2, 0}, 5, 80},
        GripCase{"Mode1Handbrake", 1, 60, 0, true, 4, 1, {1, 4, 1, 2, 0}, 4.5f, 90},
        GripCase{"Mode1Resting", 1, 60, 0.2f, false, 0, 2, {1, 4, 1, 2, 0}, 4.5f, 90},
        GripCase{"Mode2Sliding", 2, 80, 0.2f, false, 4, 3, {0.65f, 1, 0.5f, 2, 0}, 6, 90},
        GripCase{"Mode2Handbrake", 2, 20, 0, true, 4, 2, {0.65f, 1, 0.5f, 2, 0}, 6, 90},
        GripCase{"Mode2Resting", 2, 20, 0, false, 0, 2, {0.35f, 1, 0.5f, 2, 0}, 6, 90},
        GripCase{"Mode3Fast", 3, 120, 0, false, 0.5f, 0.8f, {1.2f, 4, 1, 1, 0}, 7, 120},
        GripCase{"Mode3Handbrake", 3, 20, 0, true, 1, 0.4f, {1.4f, 3, 1, 1, 0}, 7, 120},
        GripCase{"Mode3Resting", 3, 20, 0, false, 0, 0.5f, {1.2f, 4, 1, 1, 0}, 7, 120},
        GripCase{"Mode4Sliding", 4, 60, 0.2f, false, 4, 2.4f, {1, 4, 1, 2, 0}, 6, 80},
        GripCase{"Mode4Handbrake", 4, 20, 0, true, 4, 1, {1.3f, 2.5f, 1, 2, 0}, 6, 80},
        GripCase{"Mode4Resting", 4, 20, 0, false, 0, 1.6f, {1, 4, 1, 2, 0}, 6, 80},
        GripCase{"Mode5Cruising", 5, 60, 0, true, 4, 4 - 4 * kThird, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode5Fast", 5, 140, 0, false, 2, 3, {1.1f, 3, 1, 2, 0}, 6, 80},
        GripCase{"Mode5HandbrakeAtExactly130", 5, 130, 0, true, 4, 1, {1.3f, 2.5f, 1, 2, 0}, 6, 80},
        GripCase{"Mode5Resting", 5, 20, 0, false, 0, 4 * kThird, {1.1f, 3, 1, 2, 0}, 6, 80}), dl::test::case_name);

TEST(GripModes, ModeThreeReachesPointEightWithinAFractionOfASecond) {
    CarWorld w;
    w.physics().WheelsPhysics = 3;
    w.conditions->mph = 120;
    w.step(2);
    w.physics().Seliding = 0.5f;
    // Going from 0.5 to 0.8 within 0.16 s needs a rate of at least 1.9 a second. The one-second
    // row in the table sees just the end value and could not tell a slower climb.
    w.step(8);   // 0.16 s
    EXPECT_FLOAT_EQ(w.physics().Seliding, 0.8f);
}

TEST(GripModes, AFreshCarHasNoSidewaysGripUntilItTouchesDownThenGainsFourThirdsASecond) {
    CarWorld w({.car_position = {0, 1.0f, -900}});
    int steps = 0;
    bool down = false;
    // Steps until all four wheels touch in the same step. Up to then each wheel must carry the
    // all-zero curve, even one that has already landed.
    for (; steps < 200 && !down; ++steps) {
        w.step();
        bool all = true;
        for (int k = 0; k < 4; ++k) all &= w.wheel(k).is_grounded();
        if (all) down = true;
        else
            for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).sideways_friction, dl::FrictionCurve({0, 0, 0, 0, 0})) << k;
    }
    ASSERT_TRUE(down);
    // Makes sure the drop lasted several steps, so the zero-grip check above really ran.
    ASSERT_GT(steps, 5);
    EXPECT_EQ(w.physics().Seliding, 0);
    w.step(75);   // 1.5 s on the ground (a step's contact is seen by the next one)
    // 75 steps at 4/3 a second would give 2; one step's gain, about 0.027, is taken off because
    // contact is noticed a step late.
    EXPECT_NEAR(w.physics().Seliding, 2 - 4 * kThird * kStep, 0.03f);
    // Together 151 steps, less the late one, make 3 s, and 3 * 4/3 reaches the limit of 4.
    w.step(76);
    EXPECT_FLOAT_EQ(w.physics().Seliding, 4);
}

TEST(GripModes, WithAWheelInTheAirOnlyTheLastCurveIsWrittenOut) {
    // The left wheels hang past the ledge, which begins at x 0, while the right ones stand on it.
    CarWorld w({.car_position = {-0.3f, kRideHeight, -900}, .ground = false});
    dl::test::add_box(w.scene(), "Ledge", {50, -0.5f, -900}, {100, 1, 100});
    const dl::FrictionCurve last{1.1f, 3, 1, 2, 2.5f};
    w.physics().Seliding = 2.5f;
    w.physics().WheelsCurvesing = last;
    // 10 and 100 are values that no row of the mode table sets, so any mode that ran by mistake
    // would show.
    w.physics().HighSpeedSteerAngle = 10;
    w.physics().HighSpeedSteerAngleAtspeed = 100;
    w.step(4);
    ASSERT_FALSE(w.wheel(0).is_grounded());
    ASSERT_TRUE(w.wheel(1).is_grounded());
    EXPECT_EQ(w.physics().Seliding, 2.5f);
    EXPECT_EQ(w.physics().HighSpeedSteerAngle, 10);
    EXPECT_EQ(w.physics().HighSpeedSteerAngleAtspeed, 100);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).sideways_friction, last) << k;
}

TEST(GripModes, AnUnknownModeTouchesNothingButStillWritesTheCurve) {
    CarWorld w;
    w.step(10);
    w.physics().WheelsPhysics = 6;
    const dl::FrictionCurve last = w.physics().WheelsCurvesing;
    const float stiffness = w.physics().Seliding;
    w.physics().HighSpeedSteerAngle = 9;
    // Wiping the wheels' curves proves that the saved one is written out again, not just left over
    // from the first ten steps.
    for (int k = 0; k < 4; ++k) w.wheel(k).sideways_friction = {};
    w.step(20);
    EXPECT_EQ(w.physics().Seliding, stiffness);
    EXPECT_EQ(w.physics().HighSpeedSteerAngle, 9);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.wheel(k).sideways_friction, last) << k;
}

// ---- visible wheels ----

TEST(VisibleWheels, SitOnTheGroundWhereThePhysicsWheelsAre) {
    CarWorld w;
    w.seconds(2);
    for (int k = 0; k < 4; ++k) {
        dl::Vec3 p;
        dl::Quat q;
        w.wheel(k).get_world_pose(p, q);
        EXPECT_LT(dl::distance(w.car.shown[k]->position(), p), 0.01f) << k;
        // Resting on the ground: its centre one radius above the ground.
        EXPECT_NEAR(w.car.shown[k]->position().y, w.wheel(k).radius, 0.01f) << k;
    }
    EXPECT_TRUE(w.physics().Hitting.collider);
}

TEST(VisibleWheels, HangAtFullTravelWithoutGroundBelow) {
    CarWorld w({.car_position = {0, 50, 0}, .ground = false});
    w.body().use_gravity = false;
    w.step(3);
    for (int k = 0; k < 4; ++k) {
        const dl::Transform& t = w.wheel(k).transform();
        // Without ground the wheel hangs one full suspension length below its mounting centre,
        // measured along the wheel's own up axis.
        const dl::Vec3 expected = t.transform_point(w.wheel(k).center) - t.up() * w.wheel(k).suspension_distance;
        EXPECT_LT(dl::distance(w.car.shown[k]->position(), expected), 1e-3f) << k;
    }
    EXPECT_FALSE(w.physics().Hitting.collider);
}

TEST(VisibleWheels, FrontWheelsShowTwiceTheSteerAngle) {
    CarWorld w({.touch_controls = true});
    w.step(5);
    for (int i = 0; i < 3; ++i) {
        w.phone->Horizontal = 1.0f / 3;
        w.step();
    }
    // Three steps of one-third input bring the steering to 10 degrees, so the front wheels must be
    // seen turned by 20 and the rear ones by 0.
    ASSERT_NEAR(w.wheel(0).steer_angle, 10, 0.05f);
    for (int k = 0; k < 4; ++k) {
        const dl::Transform& t = w.wheel(k).transform();
        const float shown = dl::signed_angle(t.forward(), w.car.shown[k]->forward(), t.up());
        EXPECT_NEAR(shown, k < 2 ? 2 * w.wheel(k).steer_angle : 0, 0.1f) << k;
    }
}

TEST(VisibleWheels, SpinBySumOfTheWheelsRpmTimesTheStep) {
    CarWorld w;
    w.key("W", true);
    w.step(60);
    float rpm[4], rpm_sum = 0;
    // Read before the step, because the controller adds the speeds left by the previous one.
    for (int k = 0; k < 4; ++k) rpm_sum += rpm[k] = w.wheel(k).rpm();
    ASSERT_GT(rpm_sum, 100);
    const float before = w.physics().Rotationing;
    w.step();
    // The spin is one running angle shared by all wheels. At 100 rpm each it grows by 400 * 0.02 =
    // 8 degrees a step, and the last wheel is shown at 6 of them. The tolerance scales with the
    // sum because the angle is a growing float.
    EXPECT_NEAR(w.physics().Rotationing - before, rpm_sum * kStep, 1e-4f * rpm_sum);
    // What stays shown is the last pass: the spin after the first three wheels' increments.
    const float spin = before + (rpm[0] + rpm[1] + rpm[2]) * kStep;
    // Takes out the physics wheel's own rotation, leaving just the spin and steering that the
    // controller added.
    const dl::Quat relative = dl::inverse(w.wheel(3).transform().rotation()) * w.car.shown[3]->rotation();
    EXPECT_LT(dl::angle_between(relative, dl::quat_from_euler(spin, w.wheel(3).steer_angle, 0)), 0.1f);
}

}  // namespace
}  // namespace car_test
