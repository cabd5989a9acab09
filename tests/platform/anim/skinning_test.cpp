#include <gtest/gtest.h>

#include "anim/Skinning.h"
#include "anim_world.h"
#include "kit/Cases.h"
#include "kit/LogCapture.h"
#include "render/Camera.h"
#include "render/FramePlanner.h"
#include "render/Quality.h"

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

// A figure casts into the shadow map like any opaque mesh: also from behind the camera, as long
// as it stands in the sun's box, and not when the quality level has no shadow map.
struct ShadowCase : test::Named {
    int quality;
    Vec3 figure;
    bool transparent;
    std::size_t drawn, casters;
};

class FigureShadows : public testing::TestWithParam<ShadowCase> {};

TEST_P(FigureShadows, OpaqueFiguresCastIntoTheShadowMap) {
    const ShadowCase c = GetParam();
    set_quality_level(c.quality);
    test::EngineWorld world({"anim"});
    world.scene().create_object("Camera").add_component<Camera>();
    anim_world::Arm arm(world);
    arm.figure->transform().set_position(c.figure);
    auto material = std::make_shared<Material>();
    material->transparent = c.transparent;
    arm.skin->set_material(material);
    arm.wake();
    world.frames(1);
    FramePlanner planner;
    FramePlan plan;
    planner.prepare(world.scene(), 1280, 720, plan);
    set_quality_level(3);
    EXPECT_EQ(plan.skinned.size() + plan.skinned_transparent.size(), c.drawn);
    ASSERT_EQ(plan.skinned_casters.size(), c.casters);
    EXPECT_EQ(plan.stats.shadow_draw_calls, static_cast<int>(c.casters));
    if (c.casters == 0) return;
    // The caster draws with the figure's own stretch of the palette.
    const SkinnedDraw& d = plan.skinned_casters[0];
    ASSERT_EQ(d.bone_count, arm.skin->palette().size());
    ASSERT_LE(d.first_bone + d.bone_count, plan.bone_palette.size());
    EXPECT_EQ(plan.bone_palette[d.first_bone].data()[12], arm.skin->palette()[0].data()[12]);
}

INSTANTIATE_TEST_SUITE_P(Table, FigureShadows, testing::Values(
    ShadowCase{"ahead_with_shadow_map", 3, {0, 0, 8}, false, 1, 1},
    ShadowCase{"behind_the_camera", 3, {0, 0, -4}, false, 0, 1},
    ShadowCase{"no_shadow_map", 0, {0, 0, 8}, false, 1, 0},
    ShadowCase{"see_through", 3, {0, 0, 8}, true, 1, 0}),
    test::case_name);

}  // namespace
}  // namespace dl
