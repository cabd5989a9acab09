/*
 * Checks which renderers survive culling, read from the plan's visible and culled counts and its
 * draw lists. Quality level 0 isolates the camera's view, while level 3 brings in the shadow pass,
 * which keeps its own list of casters.
 */
#include <gtest/gtest.h>

#include "render_test_support.h"

#include "kit/Cases.h"

namespace {

using render_test::World;

struct CullCase : dl::test::Named {
    dl::Vec3 position;
    bool drawn;
};

class Culling : public testing::TestWithParam<CullCase> {};

// The box is 4 wide, so the test is on its extent and not its centre. At x = 22 it still reaches
// in to x = 20, and at z = 0.5 it spans -1.5 to 2.5 across the near plane; both must be drawn.
TEST_P(Culling, OnlyObjectsInsideTheViewAreDrawn) {
    const CullCase c = GetParam();
    World w;
    dl::set_quality_level(0);  // no shadow map, so nothing is kept for the shadow pass
    auto& cam = w.add_camera();
    cam.far_clip = 200;
    w.add_mesh(c.position, render_test::box_mesh({4, 4, 4}));
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.stats.visible_renderers, c.drawn ? 1 : 0) << c.name;
    EXPECT_EQ(plan.stats.culled_renderers, c.drawn ? 0 : 1) << c.name;
    EXPECT_EQ(plan.opaque.size(), c.drawn ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Culling, testing::Values(
    CullCase{"ahead", {0, 0, 20}, true},
    CullCase{"behind", {0, 0, -20}, false},
    CullCase{"far to the right", {200, 0, 20}, false},
    CullCase{"just inside the right edge", {22, 0, 20}, true},
    CullCase{"high above", {0, 100, 20}, false},
    CullCase{"beyond the far clip", {0, 0, 260}, false},
    CullCase{"straddling the near plane", {0, 0, 0.5f}, true}),
    dl::test::case_name);

TEST(Culling, SmallObjectsBeyondTheDetailDistanceAreDropped) {
    World w;
    dl::set_quality_level(0);
    auto& cam = w.add_camera();
    // The far clip is pushed out so that distance from the detail limit, and not the far plane,
    // decides. Both boxes stand at the same place and differ only in size.
    cam.far_clip = 1000;
    const float detail = dl::quality_settings().detail_distance;
    w.add_mesh({0, 0, detail + 20}, render_test::box_mesh({1, 1, 1}));   // a small prop: gone
    w.add_mesh({0, 0, detail + 20}, render_test::box_mesh({20, 20, 20}));  // a building: kept
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.stats.visible_renderers, 1);
}

// The caster counts as not visible but still costs one shadow draw, because an object out of view
// can throw its shadow into it.
TEST(Culling, ShadowCastersOutsideTheViewStillCastWithAShadowMap) {
    World w;
    dl::set_quality_level(3);
    w.add_camera(0, {0, 2, 0});
    // Behind the camera but inside the sun's box around the view.
    w.add_mesh({0, 0, -5});
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.stats.visible_renderers, 0);
    ASSERT_TRUE(plan.shadow.enabled);
    EXPECT_EQ(plan.shadow_casters.size(), 1u);
    EXPECT_EQ(plan.stats.shadow_draw_calls, 1);
}

TEST(Culling, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    World w;
    dl::set_quality_level(0);
    w.add_camera();
    auto& a = w.add_mesh({0, 0, 10});
    auto& b = w.add_mesh({2, 0, 10}, render_test::box_mesh({2, 1, 1}));
    a.set_enabled(false);
    b.game_object().set_active(false);
    // One object is off through its renderer and the other through its game object. Enabling the
    // first again brings back just that one.
    EXPECT_EQ(w.prepare().stats.visible_renderers, 0);
    a.set_enabled(true);
    EXPECT_EQ(w.prepare().stats.visible_renderers, 1);
}

}  // namespace
