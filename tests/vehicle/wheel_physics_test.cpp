/*
 * Checks that a visible wheel carrying WheelPhysics copies the pose of the physics wheel it refers
 * to: height on its suspension, steering and spin. The fixture makes four visible wheels as
 * children of the car root, beside the physics wheels and not below them, so they move into place
 * only through WheelPhysics. Each test sets the state of the physics wheels, runs some frames, and
 * compares rotations in the physics wheel's own frame. The named cases cover a rule by which the
 * collider's name decides whether its steer angle is overwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Registry.h"
#include "platform/physics/test_track.h"
#include "vehicle/WheelPhysics.h"

#include "kit/Cases.h"

namespace {

using dl::test::kCarRideHeight;

class WheelFollowers : public testing::Test {
protected:
    void SetUp() override {
        ground = &dl::test::add_ground(rig.scene());
        car = dl::test::build_test_car(rig.scene(), {0, kCarRideHeight, 0}, {}, false);
        for (int i = 0; i < 4; ++i) {
            dl::GameObject& go = rig.scene().create_object("Visible" + std::to_string(i), &car.root->transform());
            visible[i] = &go.add_component<WheelPhysics>();
            visible[i]->WheelingColliders = car.wheels[i];
        }
    }
    // The visible wheel's rotation in its physics wheel's frame.
    dl::Quat relative(int i) const {
        // Taking out the physics wheel's own rotation leaves just the steering and spin, whatever
        // way the car body is tilted.
        return inverse(car.wheels[i]->transform().rotation()) * visible[i]->transform().rotation();
    }
    // The visible wheel's axle, the axis it spins about, in its physics wheel's frame.
    dl::Vec3 axle(int i) const { return relative(i) * dl::Vec3::right(); }
    static dl::Vec3 axle_for(float steer) { return dl::quat_from_euler(0, steer, 0) * dl::Vec3::right(); }

    dl::test::PhysicsRig rig;
    dl::GameObject* ground = nullptr;
    dl::test::TestCar car;
    WheelPhysics* visible[4] = {};
};

TEST_F(WheelFollowers, StandOnTheGroundUnderTheirPhysicsWheels) {
    rig.run_seconds(2);
    for (int i = 0; i < 4; ++i) {
        const dl::PhysicsWheel& w = *car.wheels[i];
        const dl::Vec3 centre = w.transform().transform_point(w.center);
        const dl::Vec3 p = visible[i]->transform().position();
        EXPECT_NEAR(p.x, centre.x, 1e-3f) << i;
        EXPECT_NEAR(p.z, centre.z, 1e-3f) << i;
        // The ground's surface is at height 0, so a wheel resting on it has its centre exactly one
        // radius up.
        EXPECT_NEAR(p.y, w.radius, 2e-3f) << i << ": the wheel's bottom touches the ground";
        dl::Vec3 pose;
        dl::Quat turn;
        w.get_world_pose(pose, turn);
        EXPECT_NEAR(distance(p, pose), 0, 0.01f) << i << ": where the physics wheel draws itself";
    }
}

TEST_F(WheelFollowers, HangAtFullTravelInTheAir) {
    rig.engine.destroy(*ground);
    // Far above where the ground was, with no contact to compress the springs, so each wheel
    // should hang a full suspension_distance below its centre along the car's down direction.
    car.root->transform().set_position({0, 50, 0});
    rig.run_frames(3);
    for (int i = 0; i < 4; ++i) {
        const dl::PhysicsWheel& w = *car.wheels[i];
        const dl::Vec3 centre = w.transform().transform_point(w.center);
        const dl::Vec3 expected = centre - w.transform().up() * w.suspension_distance;
        // The wheel was placed before this step's fall; the fall of one step is all that differs.
        EXPECT_NEAR(visible[i]->transform().position().x, expected.x, 1e-4f);
        EXPECT_NEAR(visible[i]->transform().position().z, expected.z, 1e-4f);
        // Looser than x and z because the car is falling: the step's drop shows up in y alone.
        EXPECT_NEAR(visible[i]->transform().position().y, expected.y, 0.05f);
    }
}

TEST_F(WheelFollowers, TurnWithTheSteerAngle) {
    car.wheels[0]->steer_angle = 25;
    car.wheels[1]->steer_angle = -10;
    rig.run_frames(3);
    EXPECT_NEAR(distance(axle(0), axle_for(25)), 0, 1e-4f);
    EXPECT_NEAR(distance(axle(1), axle_for(-10)), 0, 1e-4f);
    EXPECT_NEAR(distance(axle(2), axle_for(0)), 0, 1e-4f);
}

TEST_F(WheelFollowers, SpinBySixDegreesPerSecondForEveryRpm) {
    rig.engine.destroy(*ground);
    car.root->transform().set_position({0, 500, 0});
    // Without gravity, ground or damping, nothing but the motor changes the wheel's speed, so the
    // speed stays constant once the torque is off.
    car.body->use_gravity = false;
    dl::PhysicsWheel& w = *car.wheels[2];
    w.wheel_damping_rate = 0;
    w.motor_torque = 50;
    while (w.rpm() < 60) rig.frame();
    w.motor_torque = 0;
    rig.run_frames(2);
    // Read only after two frames without torque, so that the last driven step is not part of the
    // measurement.
    const float rpm = w.rpm();
    ASSERT_GT(rpm, 60);
    const dl::Quat before = relative(2);
    for (int i = 0; i < 10; ++i) rig.frame(0.02f);  // ten physics steps
    EXPECT_NEAR(w.rpm(), rpm, 1e-3f) << "free spin keeps its speed";
    const dl::Quat turned = relative(2) * inverse(before);
    // One turn per minute is 360 / 60 = 6 degrees per second, and ten steps last 0.2 s. At 60 rpm
    // that makes 60 * 6 * 0.2 = 72 degrees.
    const dl::Quat expected = dl::angle_axis(rpm * 6 * 0.2f, dl::Vec3::right());
    // The tolerance of 1e-5 on the dot product corresponds to about half a degree of turn.
    EXPECT_NEAR(std::abs(dot(turned, expected)), 1, 1e-5f) << rpm * 6 * 0.2f << " degrees";
}

struct SteerRule {
    const char* name;
    float steer_after;
    friend std::ostream& operator<<(std::ostream& os, const SteerRule& c) {
        os << c.name;
        // The row with the trailing space would otherwise print just like the plain
        // WheelColliderFL row.
        if (std::string_view(c.name).ends_with(" ")) os << "with a trailing space";
        return os;
    }
};

class NamedWheels : public WheelFollowers, public testing::WithParamInterface<SteerRule> {};

TEST_P(NamedWheels, TheTwoFrontCollidersAreHeldAtMinusTwentyDegrees) {
    const SteerRule c = GetParam();
    // SetUp runs no frames, so the new name is in place before WheelPhysics first updates.
    car.wheels[0]->game_object().set_name(c.name);
    car.wheels[0]->steer_angle = 12;
    rig.run_frames(3);
    EXPECT_EQ(car.wheels[0]->steer_angle, c.steer_after) << c.name;
    EXPECT_NEAR(distance(axle(0), axle_for(c.steer_after)), 0, 1e-4f) << "the visible wheel shows it";
    car.wheels[0]->steer_angle = 30;  // the car's controller steering it
    rig.run_frames(1);
    // Shows that the hold is applied again after each change and not just once: the two matching
    // names go back to -20, the others keep the 30 just set.
    EXPECT_EQ(car.wheels[0]->steer_angle, c.steer_after == -20 ? -20 : 30);
}

// The match is on the exact name: the rear collider, the lower-case spelling and the trailing
// space all keep their steer angle of 12.
INSTANTIATE_TEST_SUITE_P(Table, NamedWheels,
                         testing::Values(SteerRule{"WheelColliderFL", -20}, SteerRule{"WheelColliderFR", -20},
                                         SteerRule{"WheelColliderRL", 12}, SteerRule{"wheelcolliderfl", 12},
                                         SteerRule{"WheelColliderFL ", 12}),
                                         dl::test::case_name);

TEST_F(WheelFollowers, WithoutAPhysicsWheelNothingMoves) {
    rig.run_frames(2);
    const dl::Vec3 at = visible[0]->transform().position();
    // Destroys the whole object of the physics wheel. The visible wheel survives because it hangs
    // from the car root, and its reference must turn empty and not dangle.
    rig.engine.destroy(car.wheels[0]->game_object());
    rig.run_frames(3);
    EXPECT_TRUE(visible[0]->WheelingColliders.empty());
    // The tolerance leaves room for the car body, which still carries the visible wheel, to shift
    // a little on its remaining wheels.
    EXPECT_NEAR(distance(visible[0]->transform().position(), at), 0, 0.01f);
}

TEST(WheelPhysicsRegistry, NamesItsPhysicsWheel) {
    const dl::TypeInfo* t = dl::Registry::instance().find("WheelPhysics");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->field("WheelingColliders"), nullptr);
    EXPECT_EQ(t->field("WheelingColliders")->kind, "ref<PhysicsWheel>");
}

}  // namespace
