/*
 * Checks a rigid body's motion against results worked out by hand, and the setters, forces and
 * registry fields that drive it. Each test builds its own PhysicsRig, places a ball, crate or car
 * in its scene and advances it in frames, reading the body or its transform afterwards. Frames
 * last 1/60 s while physics steps every 0.02 s, so the two counts differ: three frames from the
 * start hold two steps. Velocities set directly or by impulse can be read at once, but a plain
 * force shows only after a step. Many tests turn gravity off so that the effect under test is the
 * only one acting.
 */
#include <gtest/gtest.h>

#include "core/Registry.h"
#include "test_track.h"

namespace dl::test {
namespace {

// Shared by most ball tests: a dynamic sphere of radius 0.5 m whose centre of mass is its object's
// position.
RigidBody& add_ball(Scene& scene, Vec3 at, float mass = 2) {
    GameObject& go = scene.create_object("Ball");
    go.transform().set_position(at);
    Scene::Batch batch(scene);
    auto& body = go.add_component<RigidBody>();
    body.mass = mass;
    // Without angular drag a spin does not decay, which lets the clamp test expect its limit to
    // within 1e-4.
    body.angular_drag = 0;
    go.add_component<SphereCollider>().radius = 0.5f;
    return body;
}

TEST(RigidBody, FallsUnderGravityAndMovesItsObject) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    rig.run_seconds(1);
    // 50 steps of semi-implicit Euler: y drop = g·dt²·(1 + 2 + ... + 50).
    const float expected = 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2);
    // The drop comes to 9.81 · 0.0004 · 1275 = 5.003 m, while the exact ½·g·t² gives 4.905 m. The
    // 1 mm tolerance therefore tells the integration scheme apart, not just the fact of falling.
    EXPECT_NEAR(ball.transform().position().y, expected, 1e-3f);
    EXPECT_NEAR(ball.velocity().y, -9.81f, 1e-3f);
}

TEST(RigidBody, DragScalesVelocityTheEngineWayEachStep) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    ball.use_gravity = false;
    ball.drag = 2;
    ball.set_velocity({10, 0, 0});
    rig.run_frames(3);   // 2 fixed steps in 0.05 s
    // Each step multiplies the speed by 1 - 2 · 0.02 = 0.96, so two steps leave 10 · 0.96² = 9.216
    // m/s.
    EXPECT_NEAR(ball.velocity().x, 10 * (1 - 2 * 0.02f) * (1 - 2 * 0.02f), 1e-4f);
    // The factor here would be 1 - 100 · 0.02 = -1, which without the clamp would flip the
    // velocity at full speed.
    ball.drag = 100;   // 1 − drag·dt below zero: stops, never reverses
    rig.run_frames(2);
    EXPECT_EQ(ball.velocity().x, 0);
}

TEST(RigidBody, SettingTheTransformTeleportsTheBody) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    ball.use_gravity = false;
    rig.run_frames(3);
    ball.transform().set_position({5, 20, -3});
    ball.transform().set_rotation(angle_axis(90, Vec3::up()));
    rig.run_frames(3);
    EXPECT_NEAR(distance(ball.transform().position(), {5, 20, -3}), 0, 1e-4f);
    // The transform alone could hold the new pose while the simulation kept the old one, so the
    // body's own centre of mass is checked as well.
    EXPECT_NEAR(distance(ball.world_center_of_mass(), {5, 20, -3}), 0, 1e-4f);
    EXPECT_NEAR(angle_between(ball.transform().rotation(), angle_axis(90, Vec3::up())), 0, 0.01f);
}

TEST(RigidBody, MovingTheCentreOfMassLeavesTheObjectWhereItWas) {
    PhysicsRig rig;
    add_ground(rig.scene());
    // The car is turned by 30° so that a centre of mass offset applied in world axes instead of
    // the car's would miss the point computed below. It has no driver, so nothing steers or brakes
    // it.
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, 0}, angle_axis(30, Vec3::up()), false);
    rig.run_seconds(1);
    const Vec3 before = car.root->transform().position();
    const Quat rot_before = car.root->transform().rotation();
    car.body->set_center_of_mass({0.2f, -0.1f, 0.5f});
    // The setter itself must not move the object, hence exact equality. After the next frame a
    // small tolerance is allowed, because the shifted centre loads the wheels differently.
    EXPECT_EQ(car.root->transform().position(), before);
    rig.frame();
    EXPECT_LT(distance(car.root->transform().position(), before), 0.002f);
    EXPECT_LT(angle_between(car.root->transform().rotation(), rot_before), 0.05f);
    const Vec3 com = car.root->transform().transform_point({0.2f, -0.1f, 0.5f});
    EXPECT_LT(distance(car.body->world_center_of_mass(), com), 1e-3f);
}

TEST(RigidBody, AngularVelocityIsClampedAfterEachStep) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    ball.use_gravity = false;
    ball.max_angular_velocity = 5;
    ball.set_angular_velocity({0, 40, 0});
    rig.run_frames(2);
    // The spin of 40 rad/s about y is cut to the limit of 5 once a step has run.
    EXPECT_NEAR(ball.angular_velocity().length(), 5, 1e-4f);
}

TEST(RigidBody, ForceAtAPositionTurnsTheBodyAsItsTorqueDoes) {
    PhysicsRig rig;
    RigidBody& a = add_ball(rig.scene(), {0, 100, 0});
    // Ten metres apart, the two balls cannot touch and disturb the comparison.
    RigidBody& b = add_ball(rig.scene(), {10, 100, 0});
    a.use_gravity = b.use_gravity = false;
    rig.frame();
    // 10 N forward, 1 m to the right of the centre: a torque of r × F = (0, -10, 0)... plus the push.
    a.add_force_at_position({0, 0, 10}, a.world_center_of_mass() + Vec3{1, 0, 0});
    // The second ball gets the same push split by hand into a central force and the torque r × F,
    // so both must end with equal linear and angular velocity.
    b.add_force({0, 0, 10});
    b.add_torque(cross(Vec3{1, 0, 0}, Vec3{0, 0, 10}));
    rig.run_frames(2);
    EXPECT_NEAR(distance(a.velocity(), b.velocity()), 0, 1e-5f);
    EXPECT_NEAR(distance(a.angular_velocity(), b.angular_velocity()), 0, 1e-5f);
    // Two balls that ignored their forces would also be equal, so these checks make sure that the
    // push and the turn really happened.
    EXPECT_GT(a.velocity().z, 0);
    EXPECT_NE(a.angular_velocity().y, 0);
}

TEST(RigidBody, ForceModesDifferAsDocumented) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0}, 4);
    ball.use_gravity = false;
    rig.frame();
    ball.add_force({0, 0, 4}, ForceMode::Impulse);
    // An impulse is divided by the mass: 4 / 4 kg = 1 m/s, readable before any step. The velocity
    // change that follows ignores the mass and adds its 2 m/s whole, giving 3.
    EXPECT_NEAR(ball.velocity().z, 1, 1e-6f);
    ball.add_force({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_NEAR(ball.velocity().z, 3, 1e-6f);
    ball.add_relative_torque({0, 0, 0});
    ball.add_force({0, 0, 200}, ForceMode::Force);   // over one 0.02 s step: +1 m/s for 4 kg
    rig.run_frames(2);
    // 3 + 200 · 0.02 / 4 = 4 m/s. A force must be used up by one step, since a second helping
    // would give 5.
    EXPECT_NEAR(ball.velocity().z, 4, 1e-4f);
}

TEST(RigidBody, RelativeTorqueActsInBodyAxes) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    ball.use_gravity = false;
    ball.transform().set_rotation(angle_axis(90, Vec3::up()));   // body x is world -z
    rig.frame();
    // As a velocity change this bypasses the inertia and takes effect at once, so the spin can be
    // read without running a frame: 1 rad/s about world -z.
    ball.add_relative_torque({1, 0, 0}, ForceMode::VelocityChange);
    const Vec3 w = ball.angular_velocity();
    const Vec3 expected = angle_axis(90, Vec3::up()) * Vec3{1, 0, 0};
    EXPECT_NEAR(distance(w, expected), 0, 1e-5f);
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndIgnoresForces) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 10, 0});
    ball.is_kinematic = true;
    rig.run_frames(6);
    // A falling ball would be about 6 cm lower after these 0.1 s, far outside the tolerance.
    EXPECT_NEAR(ball.transform().position().y, 10, 1e-5f);
    // On 2 kg this would be 500 m/s. If it were merely stored while kinematic, the ball would
    // shoot upward once released and fail the last check instead of falling about 1.3 m.
    ball.add_force({0, 1000, 0}, ForceMode::Impulse);
    ball.transform().set_position({0, 12, 0});
    rig.run_frames(3);
    EXPECT_NEAR(ball.transform().position().y, 12, 1e-5f);
    ball.is_kinematic = false;
    rig.run_seconds(0.5f);
    EXPECT_LT(ball.transform().position().y, 11.5f);
}

TEST(RigidBody, ConsoleFieldsReadAndWriteTheBody) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0}, 3);
    ball.use_gravity = false;
    rig.frame();
    const TypeInfo* info = Registry::instance().find("RigidBody");
    ASSERT_NE(info, nullptr);
    info->field("velocity")->set(ball, Json::array({1, 2, 3}), RefResolver::none());
    EXPECT_EQ(ball.velocity(), (Vec3{1, 2, 3}));
    // The integers written above come back as floating-point numbers. The values used have exact
    // binary forms, so they can be compared for equality.
    EXPECT_EQ(info->field("velocity")->get(ball), Json::array({1.0, 2.0, 3.0}));
    ball.set_angular_velocity({0, 0.5f, 0});
    EXPECT_EQ(info->field("angular_velocity")->get(ball), Json::array({0.0, 0.5, 0.0}));
    EXPECT_EQ(info->field("mass")->get(ball), Json(3.0));
    for (const char* f : {"drag", "angular_drag", "max_angular_velocity", "use_gravity", "is_kinematic", "center_of_mass"})
        EXPECT_NE(info->field(f), nullptr) << f;
}

struct MassCase {
    const char* name;
    float mass;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const MassCase& c, std::ostream* out) { *out << c.name; }

class MassFromContentOrConsole : public testing::TestWithParam<MassCase> {};

// Content and the console write the mass through the registry; a body next to weightless would
// make the solver's steps explode, so it is refused there with one message and the body keeps
// falling as it did.
TEST_P(MassFromContentOrConsole, IsRefusedBelowTheLightestBody) {
    const MassCase c = GetParam();
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0}, 3);
    rig.frame();
    const FieldInfo* mass = Registry::instance().find("RigidBody")->field("mass");
    ASSERT_NE(mass, nullptr);
    if (c.accepted) {
        mass->set(ball, Json(c.mass), RefResolver::none());
        EXPECT_EQ(ball.mass, c.mass);
    } else {
        try {
            mass->set(ball, Json(c.mass), RefResolver::none());
            // Reached only if the setter did not throw. The failure is not fatal, so the checks on
            // the mass and the fall still run.
            ADD_FAILURE() << "a mass of " << c.mass << " was taken";
        } catch (const ValueError& e) {
            // Searching with rfind from position 0 can match only at the start, which makes this a
            // prefix test and leaves the printed number free.
            EXPECT_EQ(std::string(e.what()).rfind("a mass must be at least 0.01 kg, got ", 0), 0u) << e.what();
        }
        EXPECT_EQ(ball.mass, 3);
    }
    rig.run_seconds(1);
    // Free fall does not depend on mass, so one expectation serves accepted and refused cases. The
    // earlier single frame adds too little time for a 51st step.
    EXPECT_NEAR(ball.velocity().y, -9.81f, 1e-3f);
}

// JustBelow and TheLightest pin the limit from both sides: 0.0099 is refused, and the minimum
// itself is accepted.
INSTANTIATE_TEST_SUITE_P(Table, MassFromContentOrConsole,
                         testing::Values(MassCase{"Zero", 0, false}, MassCase{"Negative", -5, false},
                                         MassCase{"AGram", 0.001f, false}, MassCase{"JustBelow", 0.0099f, false},
                                         MassCase{"TheLightest", RigidBody::min_mass, true},
                                         MassCase{"ACar", 1200, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RigidBody, ABoxRestsOnTheGroundWithoutCreeping) {
    PhysicsRig rig;
    add_ground(rig.scene());
    GameObject& go = rig.scene().create_object("Crate");
    go.transform().set_position({3, 0.5f, 3});
    {
        Scene::Batch batch(rig.scene());
        go.add_component<RigidBody>().mass = 50;
        go.add_component<BoxCollider>();
    }
    // The first two seconds let the contact settle. Only the drift during the next two counts as
    // creeping.
    rig.run_seconds(2);
    const Vec3 p = go.transform().position();
    rig.run_seconds(2);
    EXPECT_LT(distance(go.transform().position(), p), 0.01f);
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.05f);
}

TEST(RigidBody, DeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
    PhysicsRig rig;
    RigidBody& ball = add_ball(rig.scene(), {0, 100, 0});
    ball.use_gravity = false;
    ball.set_velocity({1, 0, 0});
    rig.run_frames(3);
    ball.game_object().set_active(false);
    EXPECT_FALSE(ball.live());
    const float x = ball.transform().position().x;
    rig.run_seconds(1);
    // Exact equality: an inactive body must not advance at all, though it still has a velocity of
    // 1 m/s.
    EXPECT_EQ(ball.transform().position().x, x);
    ball.game_object().set_active(true);
    EXPECT_TRUE(ball.live());
    rig.run_seconds(1);
    // Nobody sets the velocity again, so the metre travelled comes from the one kept. The
    // tolerance allows for one step more or less, which is 0.02 m.
    EXPECT_NEAR(ball.transform().position().x, x + 1, 0.03f);
}

}  // namespace
}  // namespace dl::test
