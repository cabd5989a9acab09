/*
 * Renders small scenes through a backend that draws nothing, and checks that its statistics still
 * match what a real frame would have drawn. The scene renderer makes the plan and hands it to the
 * backend, which counts frames, triangles and the commands of the global UI list. The headless
 * system skips that work until planning is turned on. Screenshots fail with a reason, both on the
 * backend and through the global function.
 */
#include <gtest/gtest.h>

#include "render/NullRenderSystem.h"
#include "render/Screenshot.h"
#include "render/SceneRenderer.h"
#include "render_test_support.h"

namespace {

using render_test::World;

TEST(NullRenderer, CountsWhatTheFramePlanWouldDrawAndTheUiCommands) {
    World w;
    dl::set_quality_level(0);
    w.add_camera();
    for (int i = 0; i < 5; ++i) w.add_mesh({static_cast<float>(i), 0, 10});
    auto null = std::make_unique<dl::NullRenderer>();
    // Taken before the pointer is moved away. The renderer owns the backend from then on, so this
    // reference is good for as long as the renderer lives.
    dl::NullRenderer& backend = *null;
    dl::SceneRenderer renderer(std::move(null));
    dl::ui_draw_list().clear();
    // Three empty commands are enough, as they are just counted. The list is global, so it is
    // emptied before and after the frame to keep it from leaking into other tests.
    dl::ui_draw_list().commands.resize(3);
    renderer.render(w.scene(), 1280, 720);
    dl::ui_draw_list().clear();
    EXPECT_EQ(backend.frames_drawn(), 1);
    EXPECT_EQ(backend.last_stats().visible_renderers, 5);
    EXPECT_EQ(backend.last_stats().draw_calls, renderer.last_plan().stats.draw_calls);
    // Each test mesh has 12 triangles, so 60 in all.
    EXPECT_EQ(backend.last_stats().triangles, 5 * 12);
    EXPECT_EQ(backend.last_stats().ui_draw_calls, 3);
}

TEST(NullRenderer, HeadlessFramesPlanNothingUntilPlanningIsTurnedOn) {
    World w;
    dl::set_quality_level(0);
    w.add_camera();
    for (int i = 0; i < 4; ++i) w.add_mesh({static_cast<float>(i), 0, 10});
    dl::NullRenderSystem system(w.engine, 1280, 720);
    // The cast holds because the headless system runs on the null backend.
    const auto& backend = static_cast<const dl::NullRenderer&>(system.renderer().backend());
    system.render();
    EXPECT_EQ(backend.frames_drawn(), 0);
    EXPECT_EQ(system.renderer().last_plan().stats.visible_renderers, 0);
    system.set_planning(true);
    system.render();
    EXPECT_EQ(backend.frames_drawn(), 1);
    EXPECT_EQ(backend.last_stats().visible_renderers, 4);
}

TEST(NullRenderer, AScreenshotRequestReportsThatNoRendererIsRunning) {
    std::string error;
    dl::NullRenderer backend;
    EXPECT_FALSE(backend.save_screenshot("x.png", error));
    EXPECT_NE(error.find("no renderer is running"), std::string::npos) << error;
    // Headless runs install no handler, so the console's request fails the same way.
    ASSERT_FALSE(dl::screenshot_handler());
    // Emptied so that the text found below can come from the second request alone.
    error.clear();
    EXPECT_FALSE(dl::take_screenshot("x.png", error));
    EXPECT_NE(error.find("no renderer is running"), std::string::npos) << error;
}

}  // namespace
