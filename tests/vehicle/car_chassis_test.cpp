// The body's lean, the anti-roll bars, camber, springs, force points and down-force.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "car_world.h"
#include "platform/physics/test_track.h"

#include "kit/Cases.h"

namespace car_test {
namespace {

// Euler angles are read as 0..360, so a lean of -1.25 arrives as 358.75 and is turned back here.
// One turn at most is taken off, and exactly 180 stays 180.
float signed_degrees(float a) { return a > 180 ? a - 360 : a; }

// Local angles, so they show the chassis leaning against its parent and leave out that parent's
// own attitude.
dl::Vec3 chassis_angles(CarWorld& w) { return w.car.chassis->transform().local_euler_angles(); }

// ---- lean ----

struct PitchCase : dl::test::Named {
    const char* key;
    float pitch;
};

class PitchLean : public testing::TestWithParam<PitchCase> {};

TEST_P(PitchLean, SettlesOnThrottleTimesMinusFiveOverTheDivisor) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = 10;   // no gear change on the way
    if (*c.key) w.key(c.key, true);
    w.step(100);
    EXPECT_NEAR(signed_degrees(chassis_angles(w).x), c.pitch, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, PitchLean,
                         testing::Values(PitchCase{"Throttle", "W", -1.25f}, PitchCase{"Reverse", "Down", 1.25f},
                                         PitchCase{"Nothing", "", 0}), dl::test::case_name);

TEST(PitchLean, IsHalvedDuringAGearChange) {
    CarWorld w;
    w.conditions->mph = 10;
    w.key("W", true);
    w.step(100);
    w.physics().Gears = 0.5f;
    w.conditions->mph = 11;
    w.step(100);
    // Gears is set again right before the measured step, so the reading is taken with 0.5 whatever
    // the hundred steps did to it. The lean expected is half of the settled -1.25.
    w.physics().Gears = 0.5f;
    w.step();
    EXPECT_NEAR(signed_degrees(chassis_angles(w).x), -0.625f, 0.01f);
}

// The roll is 4 degrees for each unit of yaw rate and is capped at 3: 0.25 gives 1, while 2 would
// give 8 and stops at 3. The turn's sign drops out, so -0.5 gives +2.
struct RollCase {
    float yaw_rate, roll;
    friend std::ostream& operator<<(std::ostream& os, const RollCase& c) {
        return os << "yaw rate " << c.yaw_rate;
    }
};

class RollLean : public testing::TestWithParam<RollCase> {};

TEST_P(RollLean, FollowsTheYawRateUpToThreeDegrees) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = 0;   // no slide: the roll direction is -1
    w.conditions->rotation = dl::Quat::identity();
    w.conditions->angular_velocity = dl::Vec3{0, c.yaw_rate, 0};
    w.step(150);
    EXPECT_NEAR(signed_degrees(chassis_angles(w).z), c.roll, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, RollLean,
                         testing::Values(RollCase{0, 0}, RollCase{0.25f, 1}, RollCase{-0.5f, 2}, RollCase{2, 3}),
                         dl::test::case_name);

struct MassCase {
    dl::Vec3 scale, marker, center;
    friend std::ostream& operator<<(std::ostream& os, const MassCase& c) {
        return os << "scale " << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
};

class CentreOfMass : public testing::TestWithParam<MassCase> {};

// The scale applies axis by axis: with scale (2, 1.5, 1) the marker (0.1, 0.2, -0.3) becomes (0.2,
// 0.3, -0.3). A marker moved while the car exists takes effect by the next step.
TEST_P(CentreOfMass, IsTheMarkersPositionScaledByTheCar) {
    const auto c = GetParam();
    CarWorld w;
    w.car.root->transform().set_local_scale(c.scale);
    w.physics().CenterOfMass->set_local_position(c.marker);
    w.step();
    const dl::Vec3 got = w.body().center_of_mass();
    EXPECT_NEAR(got.x, c.center.x, 1e-5f);
    EXPECT_NEAR(got.y, c.center.y, 1e-5f);
    EXPECT_NEAR(got.z, c.center.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CentreOfMass,
                         testing::Values(MassCase{{1, 1, 1}, {0, 0.2f, 0.1f}, {0, 0.2f, 0.1f}},
                                         MassCase{{2, 1.5f, 1}, {0.1f, 0.2f, -0.3f}, {0.2f, 0.3f, -0.3f}}),
                                         dl::test::case_name);

// ---- anti-roll bars ----

// Two identical worlds, one step apart only in AntiRolling: the difference in the body's
// velocity after that step is the bars' force over the step.
struct RollBarCase : dl::test::Named {
    bool left_over_a_ledge;
};

class AntiRoll : public testing::TestWithParam<RollBarCase> {};

TEST_P(AntiRoll, PushesTheGroundedWheelByTheTravelDifference) {
    const auto c = GetParam();
    auto make = [&] {
        auto w = std::make_unique<CarWorld>(WorldOptions{.car_position = {c.left_over_a_ledge ? -0.3f : 0, kRideHeight, -900},
                                                         .ground = !c.left_over_a_ledge});
        // A platform from x = 0 on: the left wheels (x = -1.1) hang over its edge.
        if (c.left_over_a_ledge) dl::test::add_box(w->scene(), "Ledge", {50, -0.5f, -900}, {100, 1, 100});
        // The bars are off while the car settles, so both worlds reach the same state before the
        // one step that is compared.
        w->physics().AntiRolling = 0;
        w->step(3);
        return w;
    };
    auto without = make();
    auto with = make();
    // Travel of each wheel, as the bars measure it from the last ground contact.
    auto travel = [&](int k) {
        dl::WheelHit hit;
        dl::PhysicsWheel& wh = with->wheel(k);
        // A wheel with no contact counts as fully extended, 1. Otherwise the result is the
        // contact's depth below the wheel's origin, less the radius, as a share of the suspension
        // distance.
        if (!wh.get_ground_hit(hit)) return 1.0f;
        return (-wh.transform().inverse_transform_point(hit.point).y - wh.radius) / wh.suspension_distance;
    };
    // Wheels 0 and 1 are the front left and right, 2 and 3 the rear pair. The travel is read
    // before the compared step, which would move the contacts, and 10000 has to match the
    // AntiRolling set below.
    const float front = (travel(0) - travel(1)) * 10000;
    const float rear = (travel(2) - travel(3)) * 10000;
    const float force = front + rear;
    // Each right wheel is pushed along its own up direction (the left ones only when grounded).
    const dl::Vec3 push = with->wheel(1).transform().up() * front + with->wheel(3).transform().up() * rear;
    EXPECT_EQ(with->wheel(0).is_grounded(), !c.left_over_a_ledge);
    EXPECT_TRUE(with->wheel(1).is_grounded());
    with->physics().AntiRolling = 10000;
    without->step();
    with->step();
    // Gravity, springs and tyres act alike in both worlds and cancel in the difference, leaving
    // the bars' push * time / mass.
    const dl::Vec3 dv = with->body().velocity() - without->body().velocity();
    const dl::Vec3 expected = push * (kStep / with->body().mass);
    EXPECT_NEAR(dv.y, expected.y, 5e-4f);
    EXPECT_NEAR(dv.x, expected.x, 5e-4f);
    // A force above 4000 means the front and rear travel differences add up to more than 0.4, so
    // the ledge case cannot pass with a push close to zero.
    if (c.left_over_a_ledge) EXPECT_GT(force, 4000);
    else EXPECT_NEAR(force, 0, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AntiRoll,
                         testing::Values(RollBarCase{"EqualTravel", false}, RollBarCase{"LeftAirborne", true}), dl::test::case_name);

// ---- camber ----

struct CamberCase : dl::test::Named {
    float mass;
    bool airborne;
};

class Camber : public testing::TestWithParam<CamberCase> {};

TEST_P(Camber, TiltsEachSideByTheLoadInMirrorImage) {
    const auto c = GetParam();
    // At rest each wheel carries a quarter of the weight: 815.5 * 9.81 / 4 is about 2000 N. At
    // height 30 the car is still falling after the 50 steps, so its wheels carry nothing.
    CarWorld w({.car_position = {0, c.airborne ? 30 : kRideHeight, -900}, .car_mass = c.mass});
    w.step(50);
    float load[4];
    // The loads are taken before the step because the camber it sets comes from the loads of the
    // step before.
    for (int k = 0; k < 4; ++k) load[k] = w.wheel(k).load();
    w.step();
    for (int k = 0; k < 4; ++k) {
        // A load of 2000 gives a quarter of the way from -1 to 1, which is -0.5. Even-numbered
        // wheels are on the left and take the opposite sign, +0.5; with no load they stand at +1.
        const float cam = dl::lerp(-1.0f, 1.0f, load[k] / 8000);
        const float expected = k % 2 == 0 ? -cam : cam;
        EXPECT_NEAR(signed_degrees(w.wheel(k).transform().local_euler_angles().z), expected, 1e-3f) << k;
    }
    // Fixed angles are checked too, so that the test does not rest on the formula above alone.
    if (c.airborne) EXPECT_NEAR(signed_degrees(w.wheel(0).transform().local_euler_angles().z), 1, 1e-4f);
    else EXPECT_NEAR(signed_degrees(w.wheel(0).transform().local_euler_angles().z), 0.5f, 0.01f);
}

// 815.5 kg puts about 2000 N on each wheel: 0.5 degrees.
INSTANTIATE_TEST_SUITE_P(Table, Camber,
                         testing::Values(CamberCase{"TwoThousandNewtons", 815.5f, false}, CamberCase{"Unloaded", 1200, true}), dl::test::case_name);

// ---- springs ----

struct SpringCase : dl::test::Named {
    // Spring is mass * 10², so 400 kg gives 40000. Damper is 2 * 0.8 * sqrt(40000 * 400) = 6400.
    // Distance is the travel at which the spring carries the weight at the target position: 400 *
    // 9.81 / (0.5 * 40000) = 0.1962.
    float sprung_mass, target;
    bool set_distance;
    float spring, damper, distance;
};

class Springs : public testing::TestWithParam<SpringCase> {};

TEST_P(Springs, FollowTheNaturalFrequencyAndDampingRatio) {
    const auto c = GetParam();
    CarWorld w;
    w.physics().setSuspensionDistance = c.set_distance;
    for (int k = 0; k < 4; ++k) {
        w.wheel(k).set_sprung_mass(c.sprung_mass);
        w.wheel(k).suspension_spring.target_position = c.target;
        // A starting travel unlike the computed 0.1962, so a case that must keep its travel is
        // told apart from one that sizes it. A zero target or zero mass would divide by zero, and
        // there the 0.2 has to stay.
        w.wheel(k).suspension_distance = 0.2f;
    }
    w.step();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(w.wheel(k).suspension_spring.spring, c.spring, 0.5f) << k;
        EXPECT_NEAR(w.wheel(k).suspension_spring.damper, c.damper, 0.5f) << k;
        EXPECT_EQ(w.wheel(k).suspension_spring.target_position, c.target) << k;
        EXPECT_NEAR(w.wheel(k).suspension_distance, c.distance, 1e-4f) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Springs,
                         testing::Values(SpringCase{"SizesTheTravel", 400, 0.5f, true, 40000, 6400, 0.1962f},
                                         SpringCase{"ZeroTargetKeepsTheTravel", 400, 0, true, 40000, 6400, 0.2f},
                                         SpringCase{"SwitchedOffKeepsTheTravel", 400, 0.5f, false, 40000, 6400, 0.2f},
                                         SpringCase{"ZeroMassKeepsTheTravel", 0, 0.5f, true, 0, 0, 0.2f}), dl::test::case_name);

TEST(Springs, TheFirstStepBeforeTheMassIsSharedLeavesAFiniteTravel) {
    CarWorld w;
    w.step();
    // The wheels have no share of the mass yet in the first step, so sizing the travel from it
    // would give 0 / 0. The second step has the shares, and as the mass cancels out the result
    // equals the 400 kg case.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(w.wheel(k).suspension_distance)) << k;
    w.step();
    // 300 kg a wheel: m·g / (0.5 · m · 100).
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(w.wheel(k).suspension_distance, 9.81f / 50, 1e-4f) << k;
}

// Wheel height and distance add up to 0.62 in both cases: a wheel mounted 0.5 higher has a force
// point distance 0.5 shorter, which keeps the point at the same height on the car.
struct ForcePointCase {
    float wheel_y, distance;
    friend std::ostream& operator<<(std::ostream& os, const ForcePointCase& c) {
        return os << "wheel at " << c.wheel_y;
    }
};

class ForcePoint : public testing::TestWithParam<ForcePointCase> {};

TEST_P(ForcePoint, SitsJustBelowTheCentreOfMass) {
    const auto c = GetParam();
    CarWorld w;
    w.wheel(0).transform().set_local_position({-0.8f, c.wheel_y, 1.3f});
    w.step();
    EXPECT_NEAR(w.wheel(0).force_app_point_distance, c.distance, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ForcePoint, testing::Values(ForcePointCase{-0.2f, 0.82f}, ForcePointCase{0.3f, 0.32f}),
dl::test::case_name);

// ---- down-force ----

TEST(DownForce, IsAddedOncePerWheelInProportionToSpeed) {
    // Builds a car high in the air with no ground, so no tyre or spring force mixes in. TurningUp
    // stays 0 for the first two steps, and then speed and spin are set outright, so both cars
    // enter the measured step alike.
    auto make = [](float turning_up) {
        auto w = std::make_unique<CarWorld>(WorldOptions{.car_position = {0, 100, 0}, .ground = false});
        w->physics().TurningUp = 0;
        w->step(2);
        w->physics().TurningUp = turning_up;
        w->body().set_velocity({0, 0, 20});
        w->body().set_angular_velocity({});
        w->step();
        return w;
    };
    auto with = make(5);
    auto without = make(0);
    // 4 wheels × 5 × 20 = 400 N along the car's down direction.
    const float dv = with->body().velocity().y - without->body().velocity().y;
    // Gravity is the same in both worlds and drops out. What is left is 400 N on the 1200 kg car
    // for one step, and a force added once instead of once per wheel would show only a quarter of
    // it.
    EXPECT_NEAR(dv, -400 * kStep / 1200, 1e-5f);
}

}  // namespace
}  // namespace car_test
