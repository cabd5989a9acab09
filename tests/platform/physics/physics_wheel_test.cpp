#include <gtest/gtest.h>

#include <cmath>

#include "core/Registry.h"
#include "physics/SprungMass.h"
#include "test_track.h"

#include "kit/Cases.h"

namespace dl::test {
namespace {

float upright(const TestCar& car) { return dot(car.root->transform().up(), Vec3::up()); }

struct RestCase {
    float sprung_mass;
    float spring;
    float damper;
    float target;
    friend std::ostream& operator<<(std::ostream& os, const RestCase& c) {
        return os << c.sprung_mass << " kg on " << c.spring;
    }
};

class SuspensionAtRest : public testing::TestWithParam<RestCase> {};

TEST_P(SuspensionAtRest, SitsAtTheTargetCompression) {
    const RestCase c = GetParam();
    PhysicsRig rig;
    add_ground(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, 0.5f, 0}, {}, false);
    car.body->mass = 4 * c.sprung_mass;
    for (PhysicsWheel* w : car.wheels) w->suspension_spring = {c.spring, c.damper, c.target};
    rig.run_seconds(4);
    for (PhysicsWheel* w : car.wheels) {
        EXPECT_NEAR(w->sprung_mass(), c.sprung_mass, 0.5f);
        EXPECT_NEAR(w->compression(), c.target * w->suspension_distance, 0.01f);
        EXPECT_NEAR(w->load(), c.sprung_mass * 9.81f, 0.02f * c.sprung_mass * 9.81f);
    }
    EXPECT_LT(car.body->velocity().length(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, SuspensionAtRest,
                         testing::Values(RestCase{200, 35000, 4500, 0.5f}, RestCase{300, 35000, 4500, 0.5f},
                                         RestCase{400, 35000, 4500, 0.5f}, RestCase{600, 35000, 4500, 0.5f},
                                         RestCase{400, 40000, 6400, 0.5f}, RestCase{200, 20000, 2500, 0.3f},
                                         RestCase{600, 60000, 8000, 0.8f}),
                                         dl::test::case_name);

TEST(SprungMass, SplitsTheBodyByWheelPositionsAroundTheCentreOfMass) {
    PhysicsRig rig;
    TestCar car = build_test_car(rig.scene(), {0, 5, 0}, {}, false);
    // Centre of mass 0.26 m forward of the middle: the front axle carries (1.3 + 0.26) / 2.6.
    car.body->set_center_of_mass({0, 0.3f, 0.26f});
    std::vector<PhysicsWheel*> wheels(std::begin(car.wheels), std::end(car.wheels));
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 1200 * 0.6f / 2, 0.5f);
    EXPECT_NEAR(car.wheels[1]->sprung_mass(), 1200 * 0.6f / 2, 0.5f);
    EXPECT_NEAR(car.wheels[2]->sprung_mass(), 1200 * 0.4f / 2, 0.5f);
    car.wheels[3]->set_sprung_mass(123);
    EXPECT_EQ(car.wheels[3]->sprung_mass(), 123);
    car.wheels[3]->clear_sprung_mass();
    EXPECT_NEAR(car.wheels[3]->sprung_mass(), 1200 * 0.4f / 2, 0.5f);
}

// The shares are kept between splits while nothing they depend on moves; the mass, the centre
// of mass or a wheel moved gives new ones, a wheel only turned (camber) does not.
TEST(SprungMass, SplitsAgainWhenTheMassTheCentreOrAWheelMoves) {
    PhysicsRig rig;
    TestCar car = build_test_car(rig.scene(), {0, 5, 0}, {}, false);
    std::vector<PhysicsWheel*> wheels(std::begin(car.wheels), std::end(car.wheels));
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 300, 0.5f);
    car.wheels[0]->transform().set_local_euler_angles({0, 0, 1});
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 300, 0.5f);
    car.body->set_center_of_mass({0, 0.3f, 0.26f});
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 1200 * 0.6f / 2, 0.5f);
    car.body->mass = 1000;
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 1000 * 0.6f / 2, 0.5f);
    // The rear axle moved back to where the front one is ahead: the centre is now 0.26 m forward
    // of a 3.0 m wheelbase's middle (z 1.3 and -1.7, middle -0.2, centre of mass 0.26).
    for (int k : {2, 3}) {
        const Vec3 p = car.wheels[k]->transform().local_position();
        car.wheels[k]->transform().set_local_position({p.x, p.y, p.z - 0.4f});
    }
    split_sprung_mass(*car.body, wheels);
    EXPECT_NEAR(car.wheels[0]->sprung_mass(), 1000 * (1.5f + 0.46f) / 3.0f / 2, 0.5f);
}

struct Rolling : testing::Test {
    PhysicsRig rig;
    TestCar car;
    void SetUp() override {
        add_ground(rig.scene(), 2000, 40, "Grass");
        car = build_test_car(rig.scene(), {0, kCarRideHeight, -900});
    }
};

TEST_F(Rolling, AFreelyRollingWheelTurnsAtItsGroundSpeed) {
    car.driver->throttle = 1;
    while (car.body->velocity().length() < 20) rig.frame();
    car.driver->throttle = 0;
    rig.run_seconds(1);
    const float v = car.body->velocity().length();
    for (PhysicsWheel* w : car.wheels) {
        const float ground_rpm = v / w->radius * 60 / (2 * kPi);
        EXPECT_NEAR(w->rpm(), ground_rpm, 0.02f * ground_rpm) << w->name();
        EXPECT_NEAR(w->sideways_slip(), 0, 0.01f);
        EXPECT_NEAR(w->forward_slip(), 0, 0.01f);
    }
}

TEST_F(Rolling, TheGroundHitNamesTheGroundAndItsDirections) {
    rig.run_seconds(1);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[1]->get_ground_hit(hit));
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->tag(), "Grass");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.forward_dir.z, 1, 1e-3f);
    EXPECT_NEAR(hit.sideways_dir.x, 1, 1e-3f);
    EXPECT_NEAR(hit.force, car.wheels[1]->load(), 1e-3f);
    EXPECT_GT(hit.force, 2000);
    // A wheel lifted clear of the ground reports none.
    car.root->transform().set_position({0, 3, -900});
    rig.run_frames(2);
    EXPECT_FALSE(car.wheels[1]->get_ground_hit(hit));
    EXPECT_FALSE(car.wheels[1]->is_grounded());
    EXPECT_EQ(car.wheels[1]->load(), 0);
}

TEST_F(Rolling, SlidingSidewaysGivesASlipAngleSignedByTheDirection) {
    rig.run_seconds(1);
    struct Case {
        float vx;
        float sign;
    };
    for (Case c : {Case{5, 1}, Case{-5, -1}}) {
        car.root->transform().set_position({0, kCarRideHeight, -900});
        car.body->set_velocity({c.vx, 0, 0});
        car.body->set_angular_velocity({});
        rig.run_frames(2);
        for (PhysicsWheel* w : car.wheels) {
            EXPECT_GT(c.sign * w->sideways_slip(), 1.3f) << w->name();
            EXPECT_LT(c.sign * w->sideways_slip(), kPi / 2);
        }
        car.body->set_velocity({});
        rig.run_seconds(1);
    }
}

// A tyre's own sideways grip scales what its curve gives: twice the grip, twice the pull back
// from a sideways slide.
TEST_F(Rolling, SidewaysGripScalesTheSidewaysForce) {
    rig.run_seconds(1);
    float slowed[2] = {};
    const float grips[2] = {1, 2};
    for (int k = 0; k < 2; ++k) {
        for (PhysicsWheel* w : car.wheels) w->sideways_grip = grips[k];
        car.root->transform().set_position({0, kCarRideHeight, -900});
        car.root->transform().set_rotation({});
        car.body->set_velocity({6, 0, 0});
        car.body->set_angular_velocity({});
        rig.run_frames(2);
        const float before = car.body->velocity().x;
        rig.run_frames(6);
        slowed[k] = before - car.body->velocity().x;
    }
    EXPECT_GT(slowed[0], 0.05f);
    EXPECT_NEAR(slowed[1] / slowed[0], 2, 0.2f);
}

// The ground's own tyre grip scales the tyre's forces both ways: on a surface of half the grip
// a sideways slide is pulled back half as hard and a locked-wheel stop takes half the force,
// while the car still stands at the same height (the suspension does not care).
TEST(GroundTyreGrip, ScalesTheSidewaysAndTheBrakingForce) {
    struct Result {
        float side = 0, stop = 0, height = 0;
    };
    auto run = [](float grip) {
        PhysicsRig rig;
        GameObject& ground = add_ground(rig.scene());
        ground.get_component<MeshCollider>()->tyre_grip = grip;
        TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, -900});
        rig.run_seconds(1);
        car.driver->set_enabled(false);   // its brakes and drag would decide the stop
        Result r;
        r.height = car.root->transform().position().y;
        car.body->set_velocity({6, 0, 0});
        rig.run_frames(2);
        const float before = car.body->velocity().x;
        rig.run_frames(6);
        r.side = before - car.body->velocity().x;
        car.root->transform().set_position({0, kCarRideHeight, -900});
        car.body->set_velocity({0, 0, 15});
        car.body->set_angular_velocity({});
        for (PhysicsWheel* w : car.wheels) w->brake_torque = 1e5f;
        rig.run_frames(2);
        const float moving = car.body->velocity().z;
        rig.run_frames(10);
        r.stop = moving - car.body->velocity().z;
        return r;
    };
    // The body's drag slows it the same on every surface: a grip of 0 leaves only that.
    const Result full = run(1), half = run(0.5f), none = run(0);
    EXPECT_GT(full.side - none.side, 0.1f);
    EXPECT_GT(full.stop - none.stop, 0.2f);
    EXPECT_NEAR((half.side - none.side) / (full.side - none.side), 0.5f, 0.05f);
    EXPECT_NEAR((half.stop - none.stop) / (full.stop - none.stop), 0.5f, 0.05f);
    EXPECT_NEAR(half.height, full.height, 0.005f);
    EXPECT_NEAR(none.height, full.height, 0.005f);
}

// The rear tyres alone grip sideways while the car slides 30 degrees; how much of that slide
// they take back in 6 steps, with the rear wheels rolling, spun up by the motor or braked, for
// tyres that turn their force to the slide past the peak or not, and that let go under a brake
// or not.
struct RearSlide {
    float motor = 0;
    float brake = 0;
    float slide_turn = 0;
    float let_go = 0;
};

float rear_slide_pull(const RearSlide& c, FrictionCurve curve = {1.1f, 3, 1, 2, 1.5f}) {
    PhysicsRig rig;
    add_ground(rig.scene(), 2000, 40, "Road");
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, -900}, {}, false);
    for (PhysicsWheel* w : car.wheels) w->sideways_friction = curve;
    for (int i = 0; i < 2; ++i) car.wheels[i]->sideways_friction = {0, 0, 0, 0, 0};
    for (int i = 2; i < 4; ++i) {
        car.wheels[i]->slide_turn = c.slide_turn;
        car.wheels[i]->let_go_grip = c.let_go;
    }
    rig.run_seconds(1);
    car.body->set_velocity({7, 0, 12});
    car.body->set_angular_velocity({});
    for (int i = 2; i < 4; ++i) {
        car.wheels[i]->motor_torque = c.motor;
        car.wheels[i]->brake_torque = c.brake;
    }
    rig.run_frames(6);   // the rear wheels spin up, or slow under the brake
    const float before = car.body->velocity().x;
    rig.run_frames(6);
    return before - car.body->velocity().x;
}

TEST(PhysicsWheelSlide, SpunUpPastItsPeakATurningTyreGivesUpSideForceAndAPlainOneKeepsIt) {
    const float rolling = rear_slide_pull({});
    ASSERT_GT(rolling, 0.1f) << "rolling, the rear tyres pull the slide back";
    EXPECT_NEAR(rear_slide_pull({0, 0, 1}), rolling, 0.05f * rolling) << "rolling, turning changes nothing";
    const float plain = rear_slide_pull({1500, 0, 0});
    const float turning = rear_slide_pull({1500, 0, 1});
    // Read over its own peak slip the spun-up tyre keeps most of its pull; turned to the way it
    // slides it keeps well under that, and the throttle holds a drift's angle.
    EXPECT_GT(plain / rolling, 0.75f);
    EXPECT_LT(turning / plain, 0.85f);
    EXPECT_GT(turning / rolling, 0.2f) << "it still pulls";
}

TEST(PhysicsWheelSlide, OnAPlantedCurveASpunUpTyreKeepsPullingAlongItsSlips) {
    // A planted curve (peak 20, well above full grip) keeps the slip vector's direction however
    // far the wheel spins, so a car thrown sideways by full lock comes back when let go; a drift
    // curve, the default here, turns.
    const FrictionCurve planted{1, 4, 1, 2, 5};
    const float plain = rear_slide_pull({1500, 0, 0}, planted);
    ASSERT_GT(plain, 0.1f);
    EXPECT_NEAR(rear_slide_pull({1500, 0, 1}, planted), plain, 0.05f * plain);
}

TEST(PhysicsWheelSlide, BrakedWithItsCurveLetGoATyreThatLetsGoGivesUpItsSideGrip) {
    // The handbrake's curve (stiffness 1, a fifth of full grip): braked, a tyre that lets go
    // keeps about that fifth; unbraked it keeps its grip whatever it carries.
    const FrictionCurve let_go_curve{1.3f, 2.5f, 1, 2, 1};
    const float kept = rear_slide_pull({0, 600, 1, 0}, let_go_curve);
    const float given_up = rear_slide_pull({0, 600, 1, 1}, let_go_curve);
    ASSERT_GT(kept, 0.05f);
    EXPECT_LT(given_up / kept, 0.5f);
    EXPECT_NEAR(rear_slide_pull({0, 0, 1, 1}, let_go_curve), rear_slide_pull({0, 0, 1, 0}, let_go_curve), 0.02f);
    // At full grip there is nothing to let go of.
    const FrictionCurve full{1.1f, 3, 1, 2, 4};
    EXPECT_NEAR(rear_slide_pull({0, 600, 1, 1}, full), rear_slide_pull({0, 600, 1, 0}, full), 0.02f);
}

TEST(PhysicsWheelSpin, OffTheGroundMotorSpinsAndBrakeStopsWithoutReversing) {
    PhysicsRig rig;
    TestCar car = build_test_car(rig.scene(), {0, 50, 0}, {}, false);
    car.body->use_gravity = false;
    PhysicsWheel& w = *car.wheels[0];
    w.motor_torque = 100;
    rig.run_seconds(1);
    // I·ω' = T − damping·ω with I = ½·m·r² = 1.225: ω(1 s) = (T / damping)·(1 − e^(−damping / I)).
    EXPECT_NEAR(w.angular_speed(), 100 / 0.25f * (1 - std::exp(-0.25f / 1.225f)), 0.5f);
    EXPECT_FALSE(w.is_grounded());
    w.motor_torque = 0;
    w.brake_torque = 1e6f;
    rig.run_frames(3);
    EXPECT_EQ(w.angular_speed(), 0);
    rig.run_frames(3);
    EXPECT_EQ(w.angular_speed(), 0);
}

TEST(PhysicsWheelSafety, AFreshCarWithZeroSidewaysCurvesDropsAndStands) {
    PhysicsRig rig;
    add_ground(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, 1.5f, 0}, angle_axis(3, Vec3::forward()), false);
    for (PhysicsWheel* w : car.wheels) w->sideways_friction = {0, 0, 0, 0, 0};
    rig.run_seconds(3);
    // Without sideways grip it may drift a little from the tilted landing, but it settles upright.
    EXPECT_GT(upright(car), 0.99f);
    EXPECT_LT(std::fabs(car.body->velocity().y), 0.01f);
    EXPECT_LT(car.body->velocity().length(), 0.5f);
    for (PhysicsWheel* w : car.wheels) EXPECT_TRUE(w->is_grounded());
}

TEST(PhysicsWheelSafety, AfterAFrameSpikeTheCarIsStillOnItsWheels) {
    PhysicsRig rig;
    build_test_track(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, -900});
    car.driver->throttle = 1;
    rig.run_seconds(8);
    car.driver->steering = 1;
    rig.frame(0.3333f);
    rig.frame(0.3333f);
    car.driver->throttle = 0;
    car.driver->steering = 0;
    car.driver->brake = true;
    rig.run_seconds(4);
    EXPECT_GT(upright(car), 0.95f);
    for (PhysicsWheel* w : car.wheels) EXPECT_TRUE(w->is_grounded()) << w->name();
}

// A car moved by hand has left the ground its wheels last touched: until the next step they
// report no contact (an anti-roll bar reading the old contact far away would wrench the body),
// and the first step there springs it from rest without a damper kick from the jump.
TEST(PhysicsWheelSafety, MovedByHandTheWheelsForgetTheOldGroundAndLandCalmly) {
    PhysicsRig rig;
    add_ground(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, 0}, {}, false);
    rig.run_seconds(2);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->get_ground_hit(hit));
    car.root->transform().set_position({300, kCarRideHeight - 0.03f, 150});
    for (PhysicsWheel* w : car.wheels) EXPECT_FALSE(w->get_ground_hit(hit)) << w->name();
    rig.run_frames(2);   // at least one physics step
    for (PhysicsWheel* w : car.wheels) {
        ASSERT_TRUE(w->get_ground_hit(hit)) << w->name();
        EXPECT_NEAR(hit.point.x, w->transform().position().x, 0.5f);
        EXPECT_LT(w->load(), 1.5f * w->sprung_mass() * 9.81f) << w->name();
    }
    rig.run_seconds(1);
    EXPECT_LT(car.body->angular_velocity().length(), 0.05f);
    EXPECT_GT(upright(car), 0.999f);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(PhysicsWheelSafety, RandomDrivingNeverProducesNaNOrInfinity) {
    PhysicsRig rig;
    build_test_track(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, 0});
    car.driver->write_curves = false;
    Random& rnd = rig.engine.random();
    int steps = 0;
    while (steps < 10000) {
        for (PhysicsWheel* w : car.wheels) {
            w->motor_torque = rnd.range(-3000.0f, 3000.0f);
            w->brake_torque = rnd.value() < 0.2f ? rnd.range(0.0f, 5000.0f) : 0;
            w->steer_angle = rnd.range(-45.0f, 45.0f);
            w->sideways_friction = {rnd.range(0.0f, 1.5f), rnd.range(0.0f, 4.0f), rnd.range(0.0f, 1.5f), rnd.range(0.0f, 4.0f),
                                    rnd.range(0.0f, 5.0f)};
        }
        car.driver->throttle = 0;
        // Now and then a frame spike, a jolt or a reset.
        const float roll = rnd.value();
        if (roll < 0.01f) car.body->add_force({rnd.range(-1.0f, 1.0f) * 2e4f, rnd.range(0.0f, 1.0f) * 2e4f, 0}, ForceMode::Impulse);
        if (roll > 0.995f || dot(car.root->transform().up(), Vec3::up()) < 0.2f || car.root->transform().position().y < -5 ||
            std::fabs(car.root->transform().position().x) > 900 || std::fabs(car.root->transform().position().z) > 900) {
            car.root->transform().set_position({0, kCarRideHeight + 0.5f, 0});
            car.root->transform().set_rotation({});
            car.body->set_velocity({});
            car.body->set_angular_velocity({});
        }
        const float dt = rnd.value() < 0.02f ? 0.3333f : 1 / 60.0f;
        const auto before = rig.engine.time().fixed_time;
        rig.frame(dt);
        steps += static_cast<int>(std::lround((rig.engine.time().fixed_time - before) / 0.02));
        ASSERT_TRUE(finite(car.root->transform().position())) << "step " << steps;
        ASSERT_TRUE(finite(car.body->velocity())) << "step " << steps;
        ASSERT_TRUE(finite(car.body->angular_velocity())) << "step " << steps;
        for (PhysicsWheel* w : car.wheels) {
            ASSERT_TRUE(std::isfinite(w->rpm()) && std::isfinite(w->sideways_slip()) && std::isfinite(w->forward_slip()) &&
                        std::isfinite(w->load()))
                << "step " << steps;
        }
        ASSERT_LE(car.body->angular_velocity().length(), 5.001f);
    }
}

TEST(PhysicsWheelFields, ReachableByTheirRegisteredNames) {
    PhysicsRig rig;
    add_ground(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, 0}, {}, false);
    rig.run_seconds(1);
    const TypeInfo* info = Registry::instance().find("PhysicsWheel");
    ASSERT_NE(info, nullptr);
    PhysicsWheel& w = *car.wheels[0];
    EXPECT_EQ(info->field("grounded")->get(w), Json(true));
    EXPECT_NEAR(info->field("load")->get(w).get<float>(), w.load(), 1e-3f);
    for (const char* f : {"rpm", "sideways_slip", "forward_slip", "center", "radius", "mass", "wheel_damping_rate",
                          "suspension_distance", "force_app_point_distance", "motor_torque", "brake_torque", "steer_angle",
                          "sprung_mass", "sideways_grip", "let_go_grip", "slide_turn"})
        EXPECT_NE(info->field(f), nullptr) << f;
    info->field("sideways_friction")->set(w, Json{{"extremum_slip", 1.1}, {"stiffness", 4}}, RefResolver::none());
    EXPECT_FLOAT_EQ(w.sideways_friction.extremum_slip, 1.1f);
    EXPECT_FLOAT_EQ(w.sideways_friction.stiffness, 4);
    info->field("suspension_spring")->set(w, Json{{"spring", 40000}, {"damper", 6400}, {"target_position", 0.4}}, RefResolver::none());
    EXPECT_EQ(w.suspension_spring, (SuspensionSpring{40000, 6400, 0.4f}));
    EXPECT_EQ(info->field("suspension_spring")->get(w)["damper"], Json(6400.0));
    EXPECT_THROW(info->field("sideways_friction")->set(w, Json{{"extremum", 1}}, RefResolver::none()), ValueError);
    EXPECT_THROW(info->field("sideways_friction")->set(w, Json{{"stiffness", "x"}}, RefResolver::none()), ValueError);
    EXPECT_FALSE(static_cast<bool>(info->field("rpm")->set));   // outputs are read-only
}

}  // namespace
}  // namespace dl::test
