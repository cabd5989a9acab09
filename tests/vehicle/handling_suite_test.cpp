// The handling suite's drivers on each car template, held to loose bounds around the drift
// handling goals: a change that makes a car slow, unable to stop, slide off at its grip limit,
// stop drifting or spin by itself fails here. handling_bench prints the same figures.
#include <gtest/gtest.h>

#include "vehicle/handling_suite.h"

namespace handling {
namespace {

struct CarCase {
    const char* name;
    int car;
    bool rear_driven;
};

class HandlingSuite : public testing::TestWithParam<CarCase> {};

TEST_P(HandlingSuite, EveryCarAcceleratesBrakesAndCornersWithinBounds) {
    const CarCase c = GetParam();
    const float t = zero_to_60(c.car, 0);
    EXPECT_LE(t, 7.5f) << "0-60 s";
    EXPECT_GE(t, 3.5f) << "0-60 s";
    const float brake = stop_from_60(c.car, 0, false);
    EXPECT_GE(brake, 25.0f) << "60-0 with the brake, m";
    EXPECT_LE(brake, 48.0f) << "60-0 with the brake, m";
    EXPECT_GT(stop_from_60(c.car, 0, true), brake + 0.5f) << "the handbrake alone stops later than the brake";
    Figures f;
    for (float mph : {40.0f, 60.0f}) {
        float g = 0, slide = 0, up = 1;
        corner_steadily(c.car, 0, mph, g, slide, up);
        EXPECT_GE(g, 0.7f) << "full-steer cornering at " << mph;
        EXPECT_LE(g, 1.4f) << "full-steer cornering at " << mph;
        EXPECT_LT(slide, 15.0f) << "steady cornering at " << mph << " stays a grip turn";
        EXPECT_GT(up, 0.8f) << "no roll-over at " << mph;
    }
}

TEST_P(HandlingSuite, AHandbrakeThrowTurnsTheCarAwayFromItsPath) {
    const CarCase c = GetParam();
    float yaw = 0, loss = 1;
    handbrake_entry(c.car, 0, yaw, loss);
    EXPECT_GE(yaw, c.rear_driven ? 25.0f : 15.0f) << "drift angle within 1 s, degrees";
    EXPECT_LE(loss, 0.3f) << "share of the speed lost";
    // Not only the one throw: every speed and pull a player uses turns a rear-driven car.
    if (c.rear_driven) {
        EXPECT_GE(handbrake_entry_worst(c.car, 0), 22.0f) << "weakest throw at 40 and 60, 0.3-0.7 s pulls";
    }
}

TEST_P(HandlingSuite, ARearDrivenCarHoldsADriftAndLetsGoOfItWithoutSpinning) {
    const CarCase c = GetParam();
    if (!c.rear_driven) GTEST_SKIP() << "holding a drift is not asked of a front-driven car";
    Figures f;
    hold_and_exit(c.car, 0, f);
    EXPECT_GE(f.hold_s, 3.0f) << "s held at 25-45 degrees between 35 and 60";
    EXPECT_LE(f.hold_radius_m, 45.0f) << "the held drift's path radius, m";
    EXPECT_GT(f.hold_slip, 0.25f) << "rear right sideways slip throughout";
    EXPECT_LE(f.exit_s, 2.0f) << "s to grip again after steering straight";
    EXPECT_LT(f.exit_overshoot_deg, 10.0f) << "no spin the other way";
}

TEST_P(HandlingSuite, ARearDrivenCarDriftsAStreetCornerBetweenTheKerbs) {
    const CarCase c = GetParam();
    if (!c.rear_driven) GTEST_SKIP() << "drifting a corner is not asked of a front-driven car";
    Figures f;
    drift_corner(c.car, 0, kGroundCorner, false, f);
    EXPECT_GE(f.corner_mph, 35.0f) << "speed at the throw";
    EXPECT_GE(f.corner_angle_deg, 15.0f) << "largest drift angle in the corner";
    EXPECT_LE(f.corner_off_m, 1.0f) << "furthest past a kerb, m";
}

TEST_P(HandlingSuite, FullLockWithThrottleAtNinetyDoesNotSpin) {
    const CarCase c = GetParam();
    float angle = 0, recover = kNever;
    full_lock_at_speed(c.car, 0, angle, recover);
    EXPECT_LT(angle, 60.0f) << "largest drift angle";
    EXPECT_LE(recover, 1.5f) << "s to recover after letting the steering go";
}

// The first-run car in each of the six grip modes: a planted or a loose mode alike lets the
// car straighten once the steering is let go.
class HandlingGripModes : public testing::TestWithParam<int> {};

TEST_P(HandlingGripModes, FullLockWithThrottleAtNinetyRecoversInEveryGripMode) {
    float angle = 0, recover = kNever;
    full_lock_at_speed(2, GetParam(), angle, recover);
    EXPECT_LT(angle, 60.0f) << "largest drift angle";
    EXPECT_LE(recover, 1.5f) << "s to recover after letting the steering go";
}

INSTANTIATE_TEST_SUITE_P(FirstRunCar, HandlingGripModes, testing::Range(0, 6),
                         [](const auto& p) { return "Mode" + std::to_string(p.param); });

INSTANTIATE_TEST_SUITE_P(Cars, HandlingSuite,
                         testing::Values(CarCase{"Car0FrontDriven", 0, false}, CarCase{"Car1", 1, true},
                                         CarCase{"Car2FirstRun", 2, true}, CarCase{"Car3HotHatchFrontDriven", 3, false},
                                         CarCase{"Car4SportsSaloon", 4, true}, CarCase{"Car5Pickup", 5, true},
                                         CarCase{"Car6MuscleCar", 6, true}, CarCase{"Car7DriftCoupe", 7, true},
                                         CarCase{"Car8SportsCar", 8, true}, CarCase{"Car9Roadster", 9, true},
                                         CarCase{"Car10SuperCar", 10, true}, CarCase{"Car11HyperCar", 11, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace handling
