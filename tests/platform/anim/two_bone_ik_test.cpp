#include <gtest/gtest.h>

#include "anim/TwoBoneIk.h"
#include "kit/Cases.h"

namespace dl {
namespace {

// An arm along +x: shoulder at the origin, elbow 0.3 out, wrist 0.28 further, slightly bent.
LimbPose arm() {
    LimbPose p;
    p.root = {0, 0, 0};
    p.mid = {0.3f, 0, 0.02f};
    p.tip = {0.58f, 0, 0};
    p.root_rotation = quat_from_euler(0, 10, 0);
    p.mid_rotation = quat_from_euler(0, -5, 0);
    p.tip_rotation = quat_from_euler(0, 0, 20);
    return p;
}

// Where the bones end up when their rotations are applied to the old pose, as the scene's
// transforms would place them: the solver's rotations must move the limb to its positions.
struct Placed {
    Vec3 mid, tip;
};
Placed forward_kinematics(const LimbPose& before, const LimbPose& after) {
    const Quat turn_root = after.root_rotation * inverse(before.root_rotation);
    const Quat turn_mid = after.mid_rotation * inverse(before.mid_rotation);
    const Vec3 mid = after.root + turn_root * (before.mid - before.root);
    return {mid, mid + turn_mid * (before.tip - before.mid)};
}

struct ReachCase : test::Named {
    Vec3 goal;
    float weight;
    Vec3 expected_tip;
};

class TwoBoneReach : public testing::TestWithParam<ReachCase> {};

TEST_P(TwoBoneReach, PutsTheHandWhereTheWeightSaysAndKeepsTheBoneLengths) {
    const ReachCase c = GetParam();
    const LimbPose before = arm();
    const LimbPose after = solve_two_bone(before, {c.goal, Quat::identity(), c.weight, 0, {0, -1, 0}});
    const Placed fk = forward_kinematics(before, after);
    EXPECT_NEAR(distance(after.tip, c.expected_tip), 0, 1e-4f);
    EXPECT_NEAR(distance(fk.tip, after.tip), 0, 1e-4f);
    EXPECT_NEAR(distance(fk.mid, after.mid), 0, 1e-4f);
    EXPECT_NEAR(distance(after.root, after.mid), distance(before.root, before.mid), 1e-4f);
    EXPECT_NEAR(distance(after.mid, after.tip), distance(before.mid, before.tip), 1e-4f);
}

// Arm lengths 0.3007 and 0.2807 (0.5814 together).
INSTANTIATE_TEST_SUITE_P(Table, TwoBoneReach, testing::Values(
    ReachCase{{"Reachable"}, {0.2f, 0.3f, 0.25f}, 1, {0.2f, 0.3f, 0.25f}},
    ReachCase{{"ReachableCloseToTheShoulder"}, {0.05f, -0.1f, 0.1f}, 1, {0.05f, -0.1f, 0.1f}},
    // Out of reach: straight, pointing at the goal.
    ReachCase{{"Unreachable"}, {0, 2, 0}, 1, {0, 0.58138f, 0}},
    ReachCase{{"HalfWeightGoesHalfWay"}, {0.2f, 0.3f, 0.2f}, 0.5f, {0.39f, 0.15f, 0.1f}},
    ReachCase{{"NoWeightKeepsThePose"}, {0.2f, 0.3f, 0.2f}, 0, {0.58f, 0, 0}}),
    test::case_name);

TEST(TwoBoneIk, UnreachableGoalLeavesTheArmStraightTowardIt) {
    const LimbPose after = solve_two_bone(arm(), {{0, 2, 0}, Quat::identity(), 1, 0, {0, -1, 0}});
    EXPECT_GT(dot((after.mid - after.root).normalized(), Vec3::up()), 0.999f);
    EXPECT_GT(dot((after.tip - after.mid).normalized(), Vec3::up()), 0.999f);
}

TEST(TwoBoneIk, AStraightArmBendsTowardTheHint) {
    LimbPose straight = arm();
    straight.mid = {0.3f, 0, 0};
    const LimbPose after = solve_two_bone(straight, {{0.4f, 0, 0}, Quat::identity(), 1, 0, {0, 0, -1}});
    EXPECT_LT(after.mid.z, -0.05f);
    EXPECT_NEAR(distance(after.tip, {0.4f, 0, 0}), 0, 1e-4f);
}

struct TurnCase : test::Named {
    float weight;
    float expected_degrees_from_goal;
};

class TwoBoneHandRotation : public testing::TestWithParam<TurnCase> {};

TEST_P(TwoBoneHandRotation, TurnsTheHandByTheRotationWeight) {
    const TurnCase c = GetParam();
    const Quat goal = quat_from_euler(0, 0, 90);
    const LimbPose before = arm();
    // Position weight 0: the rotation weight alone turns the hand.
    const LimbPose after = solve_two_bone(before, {{0.1f, 0.1f, 0.1f}, goal, 0, c.weight, {0, -1, 0}});
    EXPECT_NEAR(angle_between(after.tip_rotation, goal), c.expected_degrees_from_goal, 0.05f);
    EXPECT_EQ(after.tip, before.tip);
}

// The pose's hand is turned 70 degrees from the goal.
INSTANTIATE_TEST_SUITE_P(Table, TwoBoneHandRotation, testing::Values(
    TurnCase{{"FullWeight"}, 1, 0}, TurnCase{{"HalfWeight"}, 0.5f, 35}, TurnCase{{"NoWeight"}, 0, 70}),
    test::case_name);

}  // namespace
}  // namespace dl
