// The handling goals, driven through the car controller with the keyboard, grip mode 0.
#include <gtest/gtest.h>

#include <cmath>

#include "car_world.h"

namespace car_test {
namespace {

float upright(CarWorld& w) { return w.car.root->transform().up().y; }

// The test car with the tyres and brakes the game's cars carry: wider rear tyres, so the rear
// holds at the grip limit, and brakes strong enough that the handbrake locks the lighter rear.
void like_a_game_car(CarWorld& w) {
    for (int k = 2; k < 4; ++k) w.wheel(k).sideways_grip = 1.15f;
    for (int k = 0; k < 4; ++k) w.wheel(k).forward_friction = {0.4f, 1, 0.8f, 0.8f, 1.6f};
    w.physics().BrakeTorgue = 2400;
    w.physics().CenterOfMass->set_local_position({0, 0.3f, 0.25f});
}

TEST(Handling, AtRestTheCarStandsStillOnItsSprings) {
    CarWorld w;
    w.seconds(2);
    const dl::Vec3 p = w.car.root->transform().position();
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        w.step();
        worst = std::max(worst, w.body().velocity().length());
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(dl::distance(w.car.root->transform().position(), p), 0.01f);
    for (int k = 0; k < 4; ++k) {
        const dl::PhysicsWheel& wh = w.wheel(k);
        EXPECT_NEAR(wh.compression(), wh.suspension_spring.target_position * wh.suspension_distance, 0.01f) << k;
    }
}

TEST(Handling, FullThrottleAcceleratesSmoothly) {
    CarWorld w;
    w.key("W", true);
    float last = 0;
    int flips = 0;
    float last_slip[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        w.step();
        const float v = w.body().velocity().z;
        EXPECT_GE(v, last - 1e-3f) << "step " << i;
        last = v;
        for (int k = 0; k < 2; ++k) {
            const float s = w.wheel(k).forward_slip();
            if (i > 30 && s * last_slip[k] < 0) ++flips;
            last_slip[k] = s;
        }
    }
    EXPECT_GT(w.physics().Mph, 30);
    EXPECT_EQ(flips, 0);
}

TEST(Handling, AtSixtyFullSteeringTurnsSteadilyWithoutRollingOver) {
    CarWorld w;
    like_a_game_car(w);
    ASSERT_TRUE(w.reach_mph(60));
    w.key("W", true);
    w.key("D", true);
    float min_up = 1;
    double lateral = 0;
    int n = 0;
    for (int i = 0; i < 300; ++i) {
        const dl::Vec3 v0 = w.body().velocity();
        w.step();
        min_up = std::min(min_up, upright(w));
        if (i > 150) {
            const dl::Vec3 v1 = w.body().velocity();
            const dl::Vec3 side = dl::cross(dl::Vec3::up(), v1.normalized());
            lateral += std::fabs(dl::dot((v1 - v0) / kStep, side));
            ++n;
        }
    }
    const float g = static_cast<float>(lateral / n) / 9.81f;
    EXPECT_GT(min_up, 0.8f);
    EXPECT_GE(g, 0.8f) << "lateral acceleration in g";
    EXPECT_LE(g, 1.6f) << "lateral acceleration in g";
}

// The way a player throws the car into a slide: turn in off the throttle, then pull the
// handbrake. With the handbrake the controller brakes all four wheels and lowers their sideways
// grip; the lighter rear wheels lock and the tail swings out on the yaw the turn-in gave the car.
TEST(Handling, HandbrakeAndSteeringStartADriftThatCountersteeringRecovers) {
    CarWorld w;
    like_a_game_car(w);
    ASSERT_TRUE(w.reach_mph(50));
    w.key("D", true);
    w.step(12);
    w.key("Space", true);
    int above = 0, best = 0;
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        w.step();
        const float s = std::fabs(w.wheel(3).sideways_slip());
        worst = std::max(worst, s);
        above = s > 0.25f ? above + 1 : 0;
        best = std::max(best, above);
    }
    // Off the throttle the slide lives on the turn-in's yaw and the locked rear: 0.8 s of it.
    EXPECT_GE(best, 40) << "steps in a row with the rear right slip above 0.25; largest slip " << worst;
    w.key("Space", false);
    w.key("D", false);
    w.key("A", true);
    w.seconds(0.5f);
    w.key("A", false);
    w.seconds(3);
    EXPECT_LT(std::fabs(w.wheel(3).sideways_slip()), 0.1f);
    EXPECT_LT(std::fabs(w.body().angular_velocity().y), 0.3f);
    EXPECT_GT(upright(w), 0.95f);
}

// Tyre forces at ground level under a high centre of mass: a push at the contact also rolls
// the body, so the wheels' stopping limit must reckon with less than the carried mass. Reckoned
// with the whole of it, the body rocked from step to step after a slide (loads about 4800 and
// 1100 N, slip ±0.12 in turn, at walking pace) instead of settling.
TEST(Handling, WithForcesAtGroundLevelTheBodySettlesAfterASlide) {
    CarWorld w;
    dl::Transform& com = *w.physics().CenterOfMass;
    com.set_local_position({0, 0.75f, 0});
    // The application point at the bottom of the wheels: (CoM.y − wheel.y + radius) − shift = 0.
    w.physics().forceShift = 0.75f - 0.3f + w.wheel(0).radius;
    ASSERT_TRUE(w.reach_mph(50));
    w.key("D", true);
    w.key("Space", true);
    w.step(100);
    w.key("Space", false);
    w.key("D", false);
    w.seconds(4);
    int flips = 0;
    float last = 0, worst_slip = 0, worst_split = 0;
    for (int i = 0; i < 50; ++i) {
        w.step();
        const float s = w.wheel(2).sideways_slip();
        if (s * last < 0 && std::fabs(s) > 0.01f) ++flips;
        last = s;
        worst_slip = std::max(worst_slip, std::fabs(s));
        worst_split = std::max(worst_split, std::fabs(w.wheel(2).load() - w.wheel(3).load()));
    }
    EXPECT_EQ(flips, 0);
    EXPECT_LT(worst_slip, 0.05f);
    EXPECT_LT(worst_split, 600.0f) << "rear load left minus right, N";
}

TEST(Handling, AFrameSpikeLeavesTheCarOnItsWheelsAndFinite) {
    CarWorld w;
    ASSERT_TRUE(w.reach_mph(60));
    w.key("W", true);
    w.key("A", true);
    w.engine.frame(0.3333f);
    w.seconds(1);
    const dl::Vec3 p = w.car.root->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(w.physics().Mph));
    EXPECT_TRUE(std::isfinite(w.physics().Seliding));
    EXPECT_GT(upright(w), 0.8f);
}

}  // namespace
}  // namespace car_test
