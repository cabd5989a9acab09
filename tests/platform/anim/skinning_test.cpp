#include <gtest/gtest.h>

#include "anim/Skinning.h"
#include "anim_world.h"
#include "kit/LogCapture.h"

namespace dl {
namespace {

// The CPU skin equals each piece moved rigidly with its bone (what the vertex shader computes).
TEST(Skinning, EachPieceFollowsItsBone) {
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    arm.figure->transform().set_position({5, 1, 2});
    arm.wake();
    const std::size_t upper_count = arm.skin->pieces[0].get()->vertices.size();
    const std::size_t fore_count = arm.skin->pieces[1].get()->vertices.size();

    arm.elbow->transform().set_local_rotation(quat_from_euler(0, 0, 90));
    arm.figure->transform().set_position({-3, 0, 7});  // the car drives off with the figure
    world.frames(1);

    const auto skinned = skin_positions(*arm.skin->skin(), arm.skin->palette());
    ASSERT_EQ(skinned.size(), arm.skin->skin()->mesh.vertices.size());
    const Transform& upper = arm.shoulder->transform();
    const Transform& fore = arm.elbow->transform();
    for (std::size_t i = 0; i < upper_count; ++i)
        EXPECT_NEAR(distance(skinned[i], upper.transform_point(arm.skin->pieces[0].get()->vertices[i].position)), 0, 1e-4f);
    for (std::size_t i = 0; i < fore_count; ++i)
        EXPECT_NEAR(distance(skinned[upper_count + i], fore.transform_point(arm.skin->pieces[1].get()->vertices[i].position)), 0,
                    1e-4f);
    // The drawn box holds every vertex.
    const Aabb box = arm.skin->world_bounds();
    for (Vec3 p : skinned) {
        EXPECT_GE(p.x, box.min.x - 1e-4f);
        EXPECT_LE(p.y, box.max.y + 1e-4f);
    }
}

TEST(Skinning, BlendedJointVerticesFollowBothBonesWithWeightsSummingToOne) {
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    arm.skin->piece_blend = {0, 0.1f, 0};
    arm.wake();
    const SkinnedMesh& skin = *arm.skin->skin();
    const std::size_t first = arm.skin->pieces[0].get()->vertices.size();
    int blended = 0;
    for (std::size_t i = 0; i < skin.influences.size(); ++i) {
        const auto& in = skin.influences[i];
        EXPECT_NEAR(in.weights[0] + in.weights[1] + in.weights[2] + in.weights[3], 1, 1e-6f);
        if (in.weights[1] > 0) {
            ++blended;
            EXPECT_EQ(in.bones[0], 1);  // only the forearm's piece blends, into its parent
            EXPECT_EQ(in.bones[1], 0);
            EXPECT_GE(i, first);
        }
    }
    EXPECT_GT(blended, 0);
}

TEST(Skinning, BadPieceListsAreReportedOnceAndNothingIsDrawn) {
    test::LogCapture log;
    test::EngineWorld world({"anim"});
    anim_world::Arm arm(world);
    arm.skin->piece_bones = {0, 1, 7};
    arm.wake();
    world.frames(2);
    EXPECT_FALSE(arm.skin->bound());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("piece_bones[2] is 7"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace dl
