/*
 * Checks which camera select_camera picks and what the plan takes from it. The choice is made
 * afresh from the scene's current state on each call, so the tests switch cameras on and off and
 * ask again.
 */
#include <gtest/gtest.h>

#include "render_test_support.h"

namespace {

using render_test::World;

// The answers run through depths 5, 2 and -1, then null once no camera is left. One camera drops
// out through its game object and the others through their own enabled flag, and both must count.
TEST(CameraSelection, TheEnabledCameraWithTheHighestDepthRenders) {
    World w;
    auto& low = w.add_camera(-1, {}, "Low");
    auto& high = w.add_camera(5, {}, "High");
    auto& mid = w.add_camera(2, {}, "Mid");
    EXPECT_EQ(dl::select_camera(w.scene()), &high);
    high.set_enabled(false);
    EXPECT_EQ(dl::select_camera(w.scene()), &mid);
    mid.game_object().set_active(false);
    EXPECT_EQ(dl::select_camera(w.scene()), &low);
    low.set_enabled(false);
    EXPECT_EQ(dl::select_camera(w.scene()), nullptr);
    high.set_enabled(true);
    EXPECT_EQ(dl::select_camera(w.scene()), &high);
}

TEST(CameraSelection, ATieGoesToTheEarlierObjectWhateverTheEnableOrder) {
    World w;
    auto& first = w.add_camera(1, {}, "First");
    auto& second = w.add_camera(1, {}, "Second");
    first.set_enabled(false);
    first.set_enabled(true);  // now later in the render list than the second
    EXPECT_EQ(dl::select_camera(w.scene()), &first);
    (void)second;
}

TEST(CameraSelection, TheChosenCameraSetsTheViewAndTheFarClip) {
    World w;
    auto& cam = w.add_camera(0, {0, 2, -10});
    // With the camera at z = -10, a far clip of 150 puts the far plane at z = 140, the point
    // projected below.
    cam.far_clip = 150;
    cam.color_correction = true;
    const auto& plan = w.prepare();
    ASSERT_TRUE(plan.has_camera);
    EXPECT_EQ(plan.camera.position, (dl::Vec3{0, 2, -10}));
    EXPECT_FLOAT_EQ(plan.camera.far_clip, 150);
    EXPECT_TRUE(plan.camera.color_correction);
    // A point on the far plane straight ahead lands at depth 1 in clip space.
    const dl::Vec3 ndc = dl::transform_point(plan.camera.view_projection, {0, 2, 140});
    EXPECT_NEAR(ndc.z, 1.0f, 1e-3f);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
}

// A missing camera is a normal state: the mesh is in the scene, yet the opaque list stays empty.
TEST(CameraSelection, WithoutACameraNothingIsDrawnButTheFrameStillCompletes) {
    World w;
    w.add_mesh({0, 0, 5});
    const auto& plan = w.prepare();
    EXPECT_FALSE(plan.has_camera);
    EXPECT_TRUE(plan.opaque.empty());
    EXPECT_EQ(plan.stats.draw_calls, 1) << "only the pass that presents the cleared image";
}

}  // namespace
