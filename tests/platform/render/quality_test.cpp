/*
 * Sets the global quality level and render resolution and checks what reaches the prepared frame
 * plan. A level decides on shadow map, anti-aliasing and budgets together, and the resolution
 * changes the size of the image but not the shape of the view. Values that are refused leave the
 * earlier setting in force. Both settings are global, so they have to be set before the frame is
 * prepared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "render/Light.h"
#include "render_test_support.h"

#include "kit/Cases.h"

namespace {

using render_test::World;

struct LevelCase {
    int level;
    bool shadow_map;
    // Samples per pixel; 0 means no multisampling.
    int msaa;
    friend std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
        return os << "level " << c.level;
    }
};

class QualityLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(QualityLevels, EachLevelSetsShadowsAntiAliasingAndBudgetsTogether) {
    const LevelCase c = GetParam();
    World w;
    dl::set_quality_level(c.level);
    EXPECT_EQ(dl::quality_level(), c.level);
    const auto& q = dl::quality_settings();
    EXPECT_EQ(q.shadow_map, c.shadow_map);
    EXPECT_EQ(q.msaa_samples, c.msaa);
    w.add_camera();
    // The shadow map needs a light that casts shadows, so without this sun it would be off at the
    // higher levels too.
    w.scene().create_object("Sun").add_component<dl::Light>();
    // Asks for the blob, which is one quad of two triangles: the 6 blended vertices expected at
    // levels 0 and 1.
    w.add_mesh({0, 0, 10}).blob_shadow = true;
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.shadow.enabled, c.shadow_map);
    EXPECT_EQ(plan.msaa_samples, c.msaa);
    // Every level shadows the car: a blob where there is no shadow map.
    EXPECT_EQ(plan.blended.size(), c.shadow_map ? 0u : 6u);
    // Casters are collected just when there is a shadow map to draw them into.
    EXPECT_EQ(plan.shadow_casters.empty(), !c.shadow_map);
}

INSTANTIATE_TEST_SUITE_P(Table, QualityLevels, testing::Values(
    LevelCase{0, false, 0}, LevelCase{1, false, 0}, LevelCase{2, true, 0},
    LevelCase{3, true, 2}, LevelCase{4, true, 4}, LevelCase{5, true, 4}),
    dl::test::case_name);

// Shadow values may stay the same from one level to the next, but the particle budget and the
// detail distance have to grow at each step. Reading a level's settings this way does not make it
// the current one.
TEST(QualityLevels, HigherLevelsNeverGiveLess) {
    // Starts at 1 because each level is compared with the one below it.
    for (int level = 1; level < dl::kQualityLevels; ++level) {
        const auto lo = dl::quality_settings_for(level - 1), hi = dl::quality_settings_for(level);
        EXPECT_GE(hi.shadow_map_size, lo.shadow_map_size) << level;
        EXPECT_GE(hi.shadow_filter_radius, lo.shadow_filter_radius) << level;
        EXPECT_GT(hi.particle_budget, lo.particle_budget) << level;
        EXPECT_GT(hi.detail_distance, lo.detail_distance) << level;
    }
}

TEST(QualityLevels, ALevelThatDoesNotExistIsRefusedWithOneLine) {
    World w;
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the old one has to be back before the test ends. That
    // is done ahead of the checks, as a failed ASSERT returns at once.
    auto old = dl::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    // A valid level logs nothing, so the two lines expected below come from the two refusals.
    dl::set_quality_level(2);
    // One past the highest level, which is 5.
    dl::set_quality_level(6);
    dl::set_quality_level(-1);
    dl::set_log_sink(old);
    EXPECT_EQ(dl::quality_level(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("quality level 6"), std::string::npos) << lines[0];
}

TEST(QualityLevels, AnUnshadowedSunTurnsTheShadowMapOff) {
    World w;
    dl::set_quality_level(5);
    w.add_camera();
    // The light's own switch wins even at the highest level.
    w.scene().create_object("Sun").add_component<dl::Light>().shadows = false;
    w.add_mesh({0, 0, 10});
    EXPECT_FALSE(w.prepare().shadow.enabled);
}

struct ResolutionCase {
    int width, height;
    friend std::ostream& operator<<(std::ostream& os, const ResolutionCase& c) {
        return os << c.width << "x" << c.height;
    }
};

class RenderResolution : public testing::TestWithParam<ResolutionCase> {};

// 800 by 480 has a ratio of 1.67 and the window 1.78. A projection made for the image would look
// stretched on the window, so the ratio of its two scales has to be the window's.
TEST_P(RenderResolution, TheImageIsRenderedAtTheSetSizeAndStretchedOverTheWindow) {
    const ResolutionCase c = GetParam();
    World w;
    w.add_camera();
    dl::set_render_resolution(c.width, c.height);
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.render_width, c.width);
    EXPECT_EQ(plan.render_height, c.height);
    EXPECT_EQ(plan.window_width, 1280);
    // The window's shape keeps the picture undistorted once stretched.
    EXPECT_NEAR(plan.camera.projection.at(1, 1) / plan.camera.projection.at(0, 0), 1280.0f / 720.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, RenderResolution, testing::Values(
    ResolutionCase{640, 360}, ResolutionCase{800, 480}, ResolutionCase{1024, 600}, ResolutionCase{1280, 720}),
    dl::test::case_name);

TEST(RenderResolution, UnsetItFollowsTheWindowAndNegativeSizesAreRefused) {
    World w;
    w.add_camera();
    // With no resolution set the image takes the window's width, so this has to come before the
    // first call that sets one.
    EXPECT_EQ(w.prepare().render_width, 1280);
    dl::set_render_resolution(800, 480);
    // Keeps the message about the refused size out of the test's output.
    auto old = dl::set_log_sink([](std::string_view) {});
    dl::set_render_resolution(-5, 480);
    dl::set_log_sink(old);
    // The whole request is dropped: the width from the last valid call stays.
    EXPECT_EQ(dl::render_resolution().width, 800);
}

}  // namespace
