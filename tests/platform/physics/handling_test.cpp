// The handling goals of the physics wheels, on the test track with the test car.
#include <gtest/gtest.h>

#include <cmath>

#include "test_track.h"

namespace dl::test {
namespace {

struct Driving : testing::Test {
    PhysicsRig rig;
    TestCar car;

    void SetUp() override {
        build_test_track(rig.scene());
        car = build_test_car(rig.scene(), {0, kCarRideHeight, -900});
    }
    Vec3 position() const { return car.root->transform().position(); }
    float speed() const { return car.body->velocity().length(); }
    float upright() const { return dot(car.root->transform().up(), Vec3::up()); }
    // Full throttle until the speed (m/s) is reached, steering straight.
    void reach_speed(float target) {
        car.driver->throttle = 1;
        int i = 0;
        for (; i < 60 * 60 && speed() < target; ++i) rig.frame();
        car.driver->throttle = 0;
    }
};

TEST_F(Driving, AtRestTheCarStandsStillOnItsSprings) {
    rig.run_seconds(2);
    const Vec3 p = position();
    float worst_speed = 0;
    for (int i = 0; i < 180; ++i) {
        rig.frame();
        worst_speed = std::max(worst_speed, car.body->velocity().length());
    }
    EXPECT_LT(worst_speed, 0.01f);
    EXPECT_LT(distance(position(), p), 0.01f);
    for (PhysicsWheel* w : car.wheels) {
        EXPECT_TRUE(w->is_grounded());
        EXPECT_NEAR(w->compression(), 0.1f, 0.01f);
    }
}

TEST_F(Driving, BrakedOnATenDegreeSlopeTheCarDoesNotCreep) {
    // On the slope, facing up it.
    const Quat tilt = angle_axis(-10, Vec3::right());
    car.root->transform().set_position(slope_point(20, kCarRideHeight));
    car.root->transform().set_rotation(tilt);
    car.driver->brake = true;
    rig.run_seconds(2);
    const Vec3 p = position();
    float worst = 0;
    for (int i = 0; i < 180; ++i) {
        rig.frame();
        worst = std::max(worst, car.body->velocity().length());
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(distance(position(), p), 0.02f);
}

TEST_F(Driving, FullThrottleAcceleratesSmoothlyWithoutSlipFlipping) {
    car.driver->throttle = 1;
    float last_speed = 0;
    int flips = 0;
    float last_slip[2] = {0, 0};
    for (int step = 0; step < 60 * 8; ++step) {
        rig.frame();
        const float v = car.body->velocity().z;
        EXPECT_GE(v, last_speed - 1e-3f) << "frame " << step;
        last_speed = v;
        for (int k = 0; k < 2; ++k) {
            const float s = car.wheels[k]->forward_slip();
            if (step > 30 && s * last_slip[k] < 0) ++flips;
            last_slip[k] = s;
        }
    }
    EXPECT_GT(last_speed, 15);
    EXPECT_EQ(flips, 0);
}

TEST_F(Driving, AtSixtyFullSteeringTurnsSteadilyWithoutRollingOver) {
    reach_speed(30);
    car.driver->steering = 1;
    float min_up = 1;
    double lat_sum = 0;
    int n = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        // Holding 60 the way a player does: on the throttle below it, off above. Full throttle
        // on a front-driven car spins the front tyres and washes the front out.
        car.driver->throttle = speed() < 30 ? 1.0f : 0.0f;
        const Vec3 v0 = car.body->velocity();
        rig.frame();
        min_up = std::min(min_up, upright());
        if (i > 60 * 3) {
            // Lateral acceleration: the velocity's turn rate times the speed.
            const Vec3 v1 = car.body->velocity();
            const Vec3 dv = (v1 - v0) * 60.0f;
            const Vec3 side = cross(Vec3::up(), v1.normalized());
            lat_sum += std::fabs(dot(dv, side));
            ++n;
        }
    }
    const float lat_g = static_cast<float>(lat_sum / n) / 9.81f;
    EXPECT_GT(min_up, 0.8f);
    // The test car is no game car (even weight, the wheel's default forward curve): its slide
    // grip at the limit is about 0.75 g. The game's cars are held to 0.8 g and more by the
    // handling suite.
    EXPECT_GE(lat_g, 0.7f);
    EXPECT_LE(lat_g, 1.6f);
}

TEST_F(Driving, HandbrakeAndSteeringStartADriftThatCountersteeringRecovers) {
    reach_speed(25);   // 50 in the game's units
    car.driver->stiffness = car.driver->rear_stiffness = 4;
    car.driver->steering = 1;
    car.driver->handbrake = true;
    car.driver->throttle = 0;
    int above = 0, best_run = 0;
    float max_slip = 0;
    for (int i = 0; i < 60 * 2; ++i) {
        rig.frame();
        const float s = car.wheels[3]->sideways_slip();
        max_slip = std::max(max_slip, std::fabs(s));
        above = std::fabs(s) > 0.25f ? above + 1 : 0;
        best_run = std::max(best_run, above);
    }
    EXPECT_GE(best_run, 60);
    // Release and countersteer: the slide ends and the car drives on upright.
    car.driver->handbrake = false;
    car.driver->steering = -0.5f;
    car.driver->throttle = 0.3f;
    rig.run_seconds(1);
    car.driver->steering = 0;
    rig.run_seconds(2);
    EXPECT_LT(std::fabs(car.wheels[3]->sideways_slip()), 0.1f);
    EXPECT_LT(std::fabs(car.body->angular_velocity().y), 0.3f);
    EXPECT_GT(upright(), 0.95f);
}

}  // namespace
}  // namespace dl::test
