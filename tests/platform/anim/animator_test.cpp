/*
 * Steps an animator by hand at 60 frames a second and checks the pose it leaves on a small arm. A
 * clip first turns the bones between its keys; IK goals set by a component during the pass then
 * pull the hand to a target over the clip's pose. Clip lists, the rig and its target are filled in
 * while the figure is inactive, and wake() comes before the first frame.
 */
#include <gtest/gtest.h>

#include "anim_world.h"
#include "kit/LogCapture.h"

namespace dl {
namespace {

// Sets the left hand's goal in every IK pass, as a game component would.
class HoldHand final : public Component {
public:
    Animator* rig = nullptr;
    Transform* target = nullptr;
    // Cleared by a test to stop setting goals while the component itself stays in place.
    bool holding = true;
    // Both weights are 1, so the hand takes the target's position and rotation in full. They are
    // set again in each pass because goals do not carry over to the next.
    void on_animator_ik() override {
        if (!holding) return;
        rig->set_ik_position_weight(IkGoal::LeftHand, 1);
        rig->set_ik_rotation_weight(IkGoal::LeftHand, 1);
        rig->set_ik_position(IkGoal::LeftHand, target->position());
        rig->set_ik_rotation(IkGoal::LeftHand, target->rotation());
    }
};

// Keys at 0 s and 1 s hold 0 and 40 degrees, and the length of 2 s leaves one second for the way
// back. So 0.5 s gives 20, 1 s gives 40 and 1.5 s gives 20 again; 2.5 s wraps to 0.5 s.
TEST(Animator, TheClipTurnsItsBonesBetweenKeysAndLoops) {
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    arm.animator->clip_bones = {&arm.elbow->transform()};
    arm.animator->clip_times = {0, 1};
    arm.animator->clip_rotations = {{0, 0, 0}, {0, 40, 0}};
    arm.animator->clip_length = 2;  // and back to the first key over the second second
    arm.wake();
    auto yaw = [&] { return arm.elbow->transform().local_euler_angles().y; };
    world.frames(30);
    EXPECT_NEAR(yaw(), 20, 0.1f);
    world.frames(30);
    EXPECT_NEAR(yaw(), 40, 0.1f);
    world.frames(30);
    EXPECT_NEAR(yaw(), 20, 0.1f);
    world.frames(60);  // 2.5 s: looped round
    EXPECT_NEAR(yaw(), 20, 0.1f);
    EXPECT_NEAR(arm.animator->clip_time(), 0.5f, 1e-3f);
}

TEST(Animator, HandGoalsPinTheHandAgainstTheClip) {
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    GameObject& target = world.scene().create_object("Target");
    target.transform().set_position({0.35f, 0.25f, 0.2f});
    target.transform().set_rotation(quat_from_euler(10, 20, 30));
    // The clip swings the upper arm about; the goal must win every frame.
    arm.animator->clip_bones = {&arm.shoulder->transform()};
    arm.animator->clip_times = {0, 0.5f};
    arm.animator->clip_rotations = {{0, -30, 0}, {0, 30, 10}};
    auto& hold = arm.figure->add_component<HoldHand>();
    hold.rig = arm.animator;
    hold.target = &target.transform();
    arm.wake();
    for (int i = 0; i < 40; ++i) {
        // The target climbs from y 0.25 to 0.367 and so ends about 0.545 from the shoulder, within
        // the arm's reach of about 0.583; a target out of reach could not be met to 1e-3.
        target.transform().set_position({0.35f, 0.25f + 0.003f * static_cast<float>(i), 0.2f});
        world.frames(1);
        ASSERT_LT(distance(arm.hand->transform().position(), target.transform().position()), 1e-3f) << "frame " << i;
        ASSERT_LT(angle_between(arm.hand->transform().rotation(), target.transform().rotation()), 0.1f);
    }
    // Goals last one pass: once nobody sets them, the clip has the arm again.
    hold.holding = false;
    world.frames(1);
    EXPECT_GT(distance(arm.hand->transform().position(), target.transform().position()), 0.05f);
}

// Two bones with two keys need four rotations and three are given. The elbow keeps its identity
// rotation, and ten frames add just one log line.
TEST(Animator, AClipWhoseListsDisagreeIsReportedOnceAndDoesNotPlay) {
    test::LogCapture log;
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    arm.animator->clip_bones = {&arm.elbow->transform(), &arm.hand->transform()};
    arm.animator->clip_times = {0, 1};
    arm.animator->clip_rotations = {{0, 10, 0}, {0, 20, 0}, {0, 30, 0}};
    arm.wake();
    world.frames(10);
    EXPECT_EQ(arm.elbow->transform().local_rotation(), Quat::identity());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("clip_rotations has 3 entries, not 2 bones x 2 keys"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace dl
