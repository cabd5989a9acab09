// The police car: steering limit and aim, drive and brakes, engine pitch, the switch to the
// player, the stuck timer and the recovery beside its target.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/test_track.h"
#include "traffic_world.h"

#include "kit/Cases.h"

namespace traffic_test {
namespace {

// A police car hanging in the air (no gravity), so its speed is whatever the test gives it.
struct Hanging : World {
    dl::GameObject& marker;
    PoliceCar car;
    explicit Hanging(dl::Vec3 marker_at = {0, 1, 500})
        : marker(add_player_marker(scene(), marker_at)), car(build_police_car(scene(), {0, 50, 0}, false)) {}
    // Holds the body at `mph` (speed value, 2.6 a unit/s) along its nose for n steps.
    void hold_speed(float mph, int n) {
        for (int i = 0; i < n; ++i) {
            car.body->set_velocity(car.root->transform().forward() * (mph / 2.6f));
            step();
        }
    }
};

// ---- steering ----

struct LimitCase : dl::test::Named {
    float mph, limit;
};

class SteeringLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(SteeringLimit, ShrinksWithSpeed) {
    const auto c = GetParam();
    Hanging w;
    w.hold_speed(c.mph, 3);
    EXPECT_NEAR(w.car.ai->SteerAngel, c.limit, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, SteeringLimit,
                         testing::Values(LimitCase{"AtRest", 0, 15}, LimitCase{"At50", 50, 10},
                                         LimitCase{"At100", 100, 5}, LimitCase{"At150", 150, 5}),
                         dl::test::case_name);

struct AimCase : dl::test::Named {
    dl::Vec3 target;  // the player's marker, the car at rest at (0, 50, 0) facing +z
    float steer;      // expected, degrees (NAN: only its sign and size below the limit)
    float sign;
};

class Aim : public testing::TestWithParam<AimCase> {};

TEST_P(Aim, SteersByTheTargetsSidewaysShare) {
    const auto c = GetParam();
    Hanging w(c.target);
    w.step(1);
    const float steer = w.car.wheels[0]->steer_angle;
    EXPECT_EQ(w.car.wheels[1]->steer_angle, steer);
    EXPECT_FLOAT_EQ(w.car.ai->Steer(), steer);
    if (!std::isnan(c.steer)) {
        EXPECT_NEAR(steer, c.steer, 1e-3f);
    } else {
        EXPECT_GT(steer * c.sign, 0);
        EXPECT_LT(std::fabs(steer), 15 * 0.99f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Aim,
                         testing::Values(AimCase{"StraightAhead", {0, 50, 300}, 0, 0},
                                         AimCase{"ToTheRight", {300, 50, 0}, 15, 1},
                                         AimCase{"ToTheLeft", {-300, 50, 0}, -15, -1},
                                         AimCase{"BehindRight", {100, 50, -300}, NAN, 1},
                                         AimCase{"BehindLeft", {-100, 50, -300}, NAN, -1}),
                         dl::test::case_name);

// ---- drive, brakes and sound ----

struct DriveCase : dl::test::Named {
    bool moving;
    float mph;
    float torque;           // on each rear wheel
    float brake_front_left, brake_front_right, drag;
    float pitch;
};

class Drive : public testing::TestWithParam<DriveCase> {};

TEST_P(Drive, TorqueBrakesDragAndPitch) {
    const auto c = GetParam();
    Hanging w;
    w.car.ai->Moving = c.moving;
    w.hold_speed(c.mph, 3);
    for (int k : {2, 3}) EXPECT_FLOAT_EQ(w.car.wheels[k]->motor_torque, c.torque) << k;
    for (int k : {0, 1}) EXPECT_FLOAT_EQ(w.car.wheels[k]->motor_torque, 0) << k;
    EXPECT_FLOAT_EQ(w.car.wheels[0]->brake_torque, c.brake_front_left);
    EXPECT_FLOAT_EQ(w.car.wheels[2]->brake_torque, c.brake_front_left);
    EXPECT_FLOAT_EQ(w.car.wheels[1]->brake_torque, c.brake_front_right);
    EXPECT_FLOAT_EQ(w.car.wheels[3]->brake_torque, c.brake_front_right);
    EXPECT_FLOAT_EQ(w.car.body->drag, c.drag);
    EXPECT_NEAR(w.car.engine->pitch, c.pitch, 5e-3f);  // the drag of the step in between
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drive,
    testing::Values(DriveCase{"StandingStill", true, 0, 1430, 0, 0, 0.05f, 0},
                    DriveCase{"Cruising", true, 55, 1430, 0, 0, 0.05f, 0.5f},
                    DriveCase{"JustBelowTheLimit", true, 109, 1430, 0, 0, 0.05f, 109.0f / 110},
                    // At the limit it only loses its drive: it never brakes or reverses.
                    DriveCase{"AtTheLimit", true, 112, 0, 0, 0, 0.05f, 1},
                    DriveCase{"Parked", false, 0, 0, 600, 300, 0.55f, 0},
                    DriveCase{"ParkedRolling", false, 30, 0, 600, 300, 0.55f, 30.0f / 110}),
    dl::test::case_name);

// ---- targets ----

struct SwitchCase : dl::test::Named {
    float distance;   // of the first target, straight ahead
    int location;     // after one step
};

class TargetSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(TargetSwitch, TurnsToThePlayerWithinTwentyUnits) {
    const auto c = GetParam();
    Hanging w;
    dl::GameObject& first = w.scene().create_object("First");
    first.transform().set_position({0, 50, c.distance});
    w.car.ai->Points = {dl::Ref<dl::Transform>(), dl::Ref<dl::Transform>(first.transform())};
    w.car.ai->LocationPoint = 1;
    w.step(1);
    EXPECT_EQ(w.car.ai->LocationPoint, c.location);
    EXPECT_EQ(w.car.ai->Points[0].get(), &w.marker.transform());
    // Once it chases, it chases for good.
    first.transform().set_position({0, 50, 5});
    w.step(3);
    if (c.location == 0) {
        EXPECT_EQ(w.car.ai->LocationPoint, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TargetSwitch,
                         testing::Values(SwitchCase{"Far", 40, 1}, SwitchCase{"JustOutside", 20.05f, 1},
                                         SwitchCase{"AtTwenty", 19.99f, 0}, SwitchCase{"Close", 3, 0}),
                         dl::test::case_name);

TEST(PoliceTargets, WithOnlyTheDefaultPointItChasesThePlayerFromTheStart) {
    Hanging w({40, 50, 300});
    EXPECT_EQ(w.car.ai->Points.size(), 1u);
    w.step(1);
    EXPECT_EQ(w.car.ai->LocationPoint, 0);
    EXPECT_EQ(w.car.ai->Points[0].get(), &w.marker.transform());
    EXPECT_GT(w.car.ai->Steer(), 0);
}

// ---- stuck and fallen ----

TEST(PoliceRecovery, AStuckCarIsPutBesideItsTargetTwoUnitsUpEveryFourSeconds) {
    World w;
    dl::test::add_ground(w.scene());
    const dl::Vec3 marker_at{30, 1, 60};
    add_player_marker(w.scene(), marker_at);
    PoliceCar car = build_police_car(w.scene(), {0, 0.1f, 0});
    car.ai->Moving = false;    // parked: braked, never moving off
    const float offset = [&] {
        w.step(1);
        return car.ai->RecoveryOffset();
    }();
    EXPECT_GE(offset, 7);
    EXPECT_LE(offset, 20);
    const dl::Vec3 put{marker_at.x - offset, marker_at.y + 2, marker_at.z - offset};
    auto recovered_at = [&](int max_steps) {
        for (int i = 1; i <= max_steps; ++i) {
            w.step();
            if (dl::distance(car.root->transform().position(), put) < 0.05f) return i;
        }
        return -1;
    };
    // The timer runs 5 -> below 1: four seconds, 200 steps.
    const int first = recovered_at(260);
    EXPECT_NEAR(first, 200, 3);
    // Full again, less the frame step that followed.
    EXPECT_NEAR(car.ai->StuckTimer(), 5 - kStep, 1e-4f);
    EXPECT_GT(std::fabs(dl::dot(car.root->transform().rotation(), dl::Quat::identity())), 0.9999f);
    // It drops back to the ground (fast enough to fill the timer) and stands again: put back
    // once more, four seconds after it came to rest.
    w.step(5);
    const int second = recovered_at(500);
    EXPECT_GT(second + 5, 200);
    EXPECT_LT(second + 5, 400);
}

TEST(PoliceRecovery, TheTimerRefillsWhileTheCarMoves) {
    Hanging w;
    w.hold_speed(2, 50);
    EXPECT_NEAR(w.car.ai->StuckTimer(), 5 - 50 * kStep, 0.03f);
    w.hold_speed(20, 1);
    EXPECT_FLOAT_EQ(w.car.ai->StuckTimer(), 5);
}

TEST(PoliceRecovery, ACarBelowTheMapIsPutBackAtOnceWhateverItsSpeed) {
    Hanging w({10, 3, 10});
    w.car.root->transform().set_position({0, -101, 0});
    w.car.body->set_velocity({0, -20, 0});
    w.step(1);
    const float r = w.car.ai->RecoveryOffset();
    EXPECT_NEAR(dl::distance(w.car.root->transform().position(), {10 - r, 5, 10 - r}), 0, 0.5f);
    // Its velocity is left as it was.
    EXPECT_LT(w.car.body->velocity().y, -15);
}

// ---- on the ground ----

TEST(PoliceDrive, ChasesThePlayerAcrossFlatGroundWithoutReversing) {
    World w;
    dl::test::add_ground(w.scene());
    add_player_marker(w.scene(), {30, 1, 60});
    PoliceCar car = build_police_car(w.scene(), {0, 0.1f, 0});
    float closest = 1e9f;
    for (int i = 0; i < 50 * 12; ++i) {
        w.step();
        for (int k = 0; k < 4; ++k) ASSERT_GE(car.wheels[k]->motor_torque, 0);
        closest = std::min(closest, dl::distance(car.root->transform().position(), {30, 0.01f, 60}));
    }
    EXPECT_LT(closest, 6);
    // Its wheel models follow the ground contacts and spin.
    EXPECT_NE(car.ai->WheelSpin(), 0);
    EXPECT_LT(std::fabs(car.shown[2]->position().y - 0.32f), 0.1f);
}

TEST(PoliceDrive, NoYawTorqueWhileTheRearWheelsAreInTheAir) {
    Hanging w({300, 50, 0});   // full steer to the right
    w.step(20);
    EXPECT_NEAR(w.car.ai->Steer(), 15, 1e-3f);
    EXPECT_LT(w.car.body->angular_velocity().length(), 1e-3f);
}

}  // namespace
}  // namespace traffic_test
