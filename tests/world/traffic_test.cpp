// Traffic cars: the forward ray, the speed ramps, the waypoint loop, lights, wheels and sound.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "platform/physics/test_track.h"
#include "traffic_world.h"

#include "kit/Cases.h"
#include "kit/LogCapture.h"

namespace traffic_test {
namespace {

constexpr dl::Vec3 kStart{0, 0.7f, 0};
// Too far to be reached in any test that uses it, so the car drives straight on and no waypoint
// change disturbs the result.
constexpr dl::Vec3 kFarAhead{0, 0.7f, 1000};

// Turns the traffic car's developer line on for one test.
class DebugLines {
public:
    // The switch is global, so it is tied to the object's lifetime: the destructor turns it off
    // even when a failed assertion leaves the test early.
    DebugLines() { dl::set_log_debug(true); }
    ~DebugLines() { dl::set_log_debug(false); }
};

int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    // Compares whole lines, and each match adds 1 to the sum. Other log lines do not disturb the
    // count.
    for (const auto& l : lines) n += l == line;
    return n;
}

// ---- what lies ahead ----

struct AheadCase : dl::test::Named {
    const char* tag;     // of the box 3 units ahead; nullptr: nothing there
    bool moving_before;  // the car's flag in the scene
    bool moving_after;
    int log_lines;       // over five frames
};

class WhatLiesAhead : public testing::TestWithParam<AheadCase> {};

// The box is 1 deep and centred at z = 4.5, so its near face is 4 units from the car's origin,
// inside the five-unit ray.
TEST_P(WhatLiesAhead, SetsTheFlagLightsPitchAndWheels) {
    const auto c = GetParam();
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {kFarAhead}, 10, c.moving_before);
    if (c.tag) dl::test::add_box(w.scene(), "Ahead", {0, 0.7f, 4.5f}, {3, 2, 1}).set_tag(c.tag);
    DebugLines debug;
    dl::test::LogCapture log;
    // Taken before the first step, as the reference for whether the wheels turned.
    const dl::Quat wheel_before = car.wheels[0]->local_rotation();
    w.step(5);
    EXPECT_EQ(car.ai->HareketEdiyorMu, c.moving_after);
    EXPECT_EQ(count(log.lines, Artificial::kGorevLine), c.log_lines);
    EXPECT_EQ(car.brake_lights->active_self(), !c.moving_after);
    EXPECT_FLOAT_EQ(car.engine->pitch, c.moving_after ? 2.0f : 1.0f);
    // A dot product below 0.9999 means a turn of more than about 1.6 degrees. The absolute value
    // is needed because opposite quaternions are the same rotation.
    const bool turned = std::fabs(dl::dot(car.wheels[0]->local_rotation(), wheel_before)) < 0.9999f;
    EXPECT_EQ(turned, c.moving_after);
}

// An empty road sets the flag and an ordinary obstacle clears it, whatever it was before. A box
// tagged "Gorev" leaves it as it was and logs on each of the five steps.
INSTANTIATE_TEST_SUITE_P(
    Table, WhatLiesAhead,
    testing::Values(AheadCase{"ClearWhileDriving", nullptr, true, true, 0},
                    AheadCase{"ClearWhileStanding", nullptr, false, true, 0},
                    AheadCase{"ObstacleWhileDriving", "Untagged", true, false, 0},
                    AheadCase{"CarWhileDriving", "Traffic", true, false, 0},
                    AheadCase{"GorevWhileDriving", "Gorev", true, true, 5},
                    AheadCase{"GorevWhileStanding", "Gorev", false, false, 5}),
    dl::test::case_name);

// The same box as in the Gorev cases but without DebugLines, so the difference in the log comes
// from the debug switch alone.
TEST(TrafficLog, TheMissionLineStaysOutOfANormalRun) {
    World w;
    build_traffic_car(w.scene(), kStart, {kFarAhead}, 10);
    dl::test::add_box(w.scene(), "Ahead", {0, 0.7f, 4.5f}, {3, 2, 1}).set_tag("Gorev");
    dl::test::LogCapture log;
    w.step(5);
    EXPECT_EQ(count(log.lines, Artificial::kGorevLine), 0);
}

TEST(TrafficRay, ReachesFiveUnitsAndNotItsOwnBody) {
    World w;
    // Speed 0 keeps the car at its start, so the distances to the box stay exact while the flag
    // follows the ray.
    TrafficCar car = build_traffic_car(w.scene(), kStart, {kFarAhead}, 0);
    dl::GameObject& box = dl::test::add_box(w.scene(), "Ahead", {0, 0.7f, 5.6f}, {3, 2, 1});  // near face at 5.1
    w.step(2);
    EXPECT_TRUE(car.ai->HareketEdiyorMu);
    box.transform().set_position({0, 0.7f, 5.4f});  // near face at 4.9
    w.step(2);
    EXPECT_FALSE(car.ai->HareketEdiyorMu);
}

// ---- speed ----

TEST(TrafficSpeed, StopsFromTwentyInAnEighthOfASecondAndTakesFourSecondsBack) {
    World w;
    w.engine.set_time_scale(1);
    TrafficCar car = build_traffic_car(w.scene(), kStart, {kFarAhead}, 20);
    w.frames(10);  // 1/60 s frames, cruising
    ASSERT_FLOAT_EQ(car.ai->MotorGucu, 20);
    // Placed relative to where the car has got to by now. Its near face is 4.25 units ahead,
    // within reach of the ray at once.
    dl::GameObject& wall = dl::test::add_box(w.scene(), "Wall", car.root->transform().position() + dl::Vec3{0, 0, 4.5f}, {4, 2, 0.5f});
    // 20 / 150 = 0.133 s: eight frames.
    w.frames(7);
    // Each frame takes off 150 / 60 = 2.5, so 2.5 of the 20 is left after seven frames and the
    // eighth brings it to 0.
    EXPECT_GT(car.ai->MotorGucu, 0);
    // Rolling on, wheels still, while it slows.
    const dl::Quat wheel = car.wheels[2]->local_rotation();
    const dl::Vec3 before = car.root->transform().position();
    w.frames(1);
    EXPECT_FLOAT_EQ(car.ai->MotorGucu, 0);
    // The car still moves during the frame in which its speed reaches 0, while the wheels have
    // stood still since it saw the wall.
    EXPECT_GT(car.root->transform().position().z, before.z);
    EXPECT_EQ(car.wheels[2]->local_rotation(), wheel);
    const dl::Vec3 stopped = car.root->transform().position();
    w.frames(30);
    EXPECT_EQ(car.root->transform().position(), stopped);

    wall.set_active(false);
    // Each frame adds 5 / 60, about 0.083, so 239 frames give about 19.92. The two after that pass
    // the 240 needed and show that the speed stops at exactly 20.
    w.frames(239);   // 20 / 5 = 4 s
    EXPECT_LT(car.ai->MotorGucu, 20);
    EXPECT_GT(car.ai->MotorGucu, 19.8f);
    w.frames(2);
    EXPECT_FLOAT_EQ(car.ai->MotorGucu, 20);
}

TEST(TrafficSpeed, NeverRisesAboveTheSceneSpeed) {
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {kFarAhead}, 6);
    float most = 0;
    for (int i = 0; i < 200; ++i) {
        w.step();
        most = std::max(most, car.ai->MotorGucu);
    }
    // An exact comparison: the speed must be held at the scene's value, with no small overshoot on
    // any step.
    EXPECT_EQ(most, 6.0f);
    EXPECT_EQ(car.ai->CruisingSpeed(), 6.0f);
    // 200 steps of 0.02 s at 6 units/s.
    EXPECT_NEAR(car.root->transform().position().z, 24, 0.05f);
}

// ---- waypoints ----

TEST(TrafficWaypoints, OneWaypointIsReachedAndStoodOn) {
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {{0, 0.7f, 4}}, 8);
    // The waypoint is 4 units away at 8 units/s, about half a second, and 100 steps are two
    // seconds, so the car has long arrived.
    w.step(100);
    const dl::Vec3 p = car.root->transform().position();
    // The square root of 0.5, about 0.71 units, is the radius within which a waypoint counts as
    // reached; the car stops there and not on the point itself.
    EXPECT_LT(std::hypot(p.x, p.z - 4), std::sqrt(0.5f) + 0.01f);
    // With a single waypoint the next index wraps round to 0 again.
    EXPECT_EQ(car.ai->BulunduguNokta, 0);
    w.step(50);
    EXPECT_EQ(car.root->transform().position(), p);
    EXPECT_EQ(car.ai->BulunduguNokta, 0);
    // Its flag still follows the ray.
    dl::test::add_box(w.scene(), "Ahead", p + dl::Vec3{0, 0, 3}, {3, 2, 1});
    w.step(1);
    EXPECT_FALSE(car.ai->HareketEdiyorMu);
}

TEST(TrafficWaypoints, LoopsRoundAndWrapsToTheFirst) {
    World w;
    const std::vector<dl::Vec3> square{{0, 0.7f, 10}, {10, 0.7f, 10}, {10, 0.7f, 0}, {0, 0.7f, 0}};
    TrafficCar car = build_traffic_car(w.scene(), {0, 0.7f, 1}, square, 10);
    std::vector<int> seen{car.ai->BulunduguNokta};
    for (int i = 0; i < 400; ++i) {
        w.step();
        // Records an index when it changes, so the list holds the order of the waypoints and not
        // the time spent on each.
        if (car.ai->BulunduguNokta != seen.back()) seen.push_back(car.ai->BulunduguNokta);
    }
    // 40 units of loop at 10 units/s over 8 s: two rounds, always one up and back to 0.
    ASSERT_GE(seen.size(), 8u);
    // The remainder covers the wrap: after 3 comes (3 + 1) % 4 = 0. A skipped or repeated waypoint
    // would break the chain.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << i;
}

TEST(TrafficWaypoints, HeightsOfWaypointsDoNotTiltTheCar) {
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {{0, 40, 6}, {0, -30, 12}}, 8);
    // 60 steps at 8 units/s cover about 9.6 units: past the first waypoint at 6 and still short of
    // the second at 12.
    for (int i = 0; i < 60; ++i) {
        w.step();
        EXPECT_FLOAT_EQ(car.root->transform().position().y, kStart.y) << i;
        EXPECT_NEAR(car.root->transform().forward().y, 0, 1e-5f) << i;
    }
    // Arrived over the first one, whatever its height: on its way to the second.
    EXPECT_EQ(car.ai->BulunduguNokta, 1);
}

TEST(TrafficWaypoints, AKnockedCarCarriesOnFromWhereItIs) {
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {{0, 0.7f, 60}, {0, 0.7f, -60}}, 8);
    // Drag makes the sideways speed die away, so the knock shifts the car by a few units and does
    // not carry it off for good.
    car.body->drag = 2;
    w.step(10);
    car.body->set_velocity({12, 0, 0});  // a hard knock from the left
    w.step(50);
    const dl::Vec3 p = car.root->transform().position();
    ASSERT_GT(p.x, 2);  // off its line, and not put back on it
    // Heading for its waypoint from there, and getting closer.
    const dl::Vec3 to_target = (dl::Vec3{0, p.y, 60} - p).normalized();
    EXPECT_GT(dl::dot(car.root->transform().forward(), to_target), 0.99f);
    const float before = dl::distance(p, {0, p.y, 60});
    w.step(25);
    // Half a second at 8 units/s is about 4 units; at least 3 of them must bring the car closer.
    EXPECT_LT(dl::distance(car.root->transform().position(), {0, p.y, 60}), before - 3);
    // The old line is x = 0. The car must still be beside it, since it steers for the waypoint and
    // does not slide back sideways.
    EXPECT_GT(car.root->transform().position().x, 0.5f);
}

// ---- set-up ----

TEST(TrafficSetup, SwitchesTheEngineSoundOffForGoodAndPlacesTheCentreOfMass) {
    World w;
    TrafficCar car = build_traffic_car(w.scene(), kStart, {kFarAhead}, 8);
    w.step(1);
    EXPECT_FALSE(car.engine->enabled());
    EXPECT_EQ(car.body->center_of_mass(), (dl::Vec3{0, -0.3f, 0.2f}));
    EXPECT_FLOAT_EQ(car.body->max_angular_velocity, 5);
    dl::test::add_box(w.scene(), "Ahead", {0, 0.7f, 4}, {3, 2, 1});
    // The box stops the car, which sets the pitch to 1. That change must not switch the sound on
    // again.
    w.step(30);
    EXPECT_FALSE(car.engine->enabled());
    EXPECT_FLOAT_EQ(car.engine->pitch, 1);
}

}  // namespace
}  // namespace traffic_test
