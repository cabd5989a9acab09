/*
 * Checks how the planner turns a scene into draws: instancing of repeated meshes, merging of
 * static renderers, back-to-front transparency and the frame's draw count. Each test fills a
 * World, calls prepare() and reads the returned plan, whose draws point into a shared instance
 * array through first_instance. Quality level, materials and scale are set before the first
 * prepare(), because that call is where static renderers are merged.
 */
#include <gtest/gtest.h>

#include "render/Environment.h"
#include "render_test_support.h"

namespace {

using render_test::box_mesh;
using render_test::World;

// The 30 cones share one colour while the 12 posts each have their own, so two draws for 42
// instances shows that colour does not split a batch.
TEST(Instancing, RepeatedMeshesShareOneDrawWhateverTheirColours) {
    World w;
    dl::set_quality_level(0);
    w.add_camera();
    const auto cone = box_mesh({0.5f, 1, 0.5f});
    const auto post = box_mesh({0.2f, 3, 0.2f});
    for (int i = 0; i < 30; ++i) w.add_mesh({static_cast<float>(i % 6) - 3, 0, 10.0f + static_cast<float>(i)}, cone, false, {1, 0.5f, 0, 1});
    for (int i = 0; i < 12; ++i) w.add_mesh({4, 0, 10.0f + static_cast<float>(i)}, post, false, {0.2f, 0.2f * static_cast<float>(i), 1, 1});
    const auto& plan = w.prepare();
    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_EQ(plan.opaque[0].instance_count + plan.opaque[1].instance_count, 42u);
    EXPECT_EQ(plan.stats.instanced_draws, 2);
    EXPECT_EQ(plan.stats.triangles, 42 * 12);
    // Each instance keeps its own colour.
    const auto& post_draw = plan.opaque[0].mesh == post ? plan.opaque[0] : plan.opaque[1];
    // The last post added has i = 11 and green 0.2 * 11 = 2.2, so instances must stay in the order
    // they were added and colours above 1 must not be clamped.
    EXPECT_FLOAT_EQ(plan.instances[post_draw.first_instance + 11].color.g, 2.2f);
}

TEST(Merging, StaticRenderersMergePerMaterialAndCellWhenTheSceneIsFirstDrawn) {
    World w;
    dl::set_quality_level(0);
    w.add_camera(0, {0, 5, -20});
    const auto a = box_mesh({1, 2, 1});
    const auto b = box_mesh({2, 1, 2});
    for (int i = 0; i < 50; ++i) w.add_mesh({static_cast<float>(i % 10) * 3 + 1, 0, static_cast<float>(i / 10) * 3}, i % 2 ? a : b, true,
                                             {0.5f, 0.5f, static_cast<float>(i % 5) / 5, 1});
    auto& lamp = w.add_mesh({0, 0, 5}, a, true);
    lamp.set_emissive({1, 1, 0.5f, 1});
    const auto& plan = w.prepare();
    // Colours are baked into the vertices; only the emissive lamp needs a draw of its own.
    ASSERT_EQ(w.planner.static_batches().chunks().size(), 2u);
    EXPECT_EQ(plan.stats.merged_draws, 2);
    EXPECT_EQ(plan.opaque.size(), 2u);
    // 50 boxes and the lamp at 12 triangles each make 612, so merging neither drops nor repeats a
    // box.
    EXPECT_EQ(plan.stats.triangles, 51 * 12);
    int merged = 0;
    for (const auto& c : w.planner.static_batches().chunks()) merged += c.source_count;
    EXPECT_EQ(merged, 51);
}

// The box reaches 1 either side of its centre, so its lowest x is 10 - 1 = 9, and the y scale of 3
// puts its top at 0 + 1 * 3 = 3. That uneven scale is also why the normals are measured: they must
// be unit length again after the transform.
TEST(Merging, MergedVerticesAreInTheWorldWithTheMaterialColourBakedIn) {
    World w;
    w.add_camera();
    auto& r = w.add_mesh({10, 0, 20}, box_mesh({2, 2, 2}), true, {0.5f, 0.25f, 1, 1});
    r.transform().set_local_scale({1, 3, 1});
    w.prepare();
    ASSERT_EQ(w.planner.static_batches().chunks().size(), 1u);
    const dl::Mesh& m = *w.planner.static_batches().chunks()[0].mesh;
    EXPECT_NEAR(m.bounds_min.x, 9, 1e-4f);
    EXPECT_NEAR(m.bounds_max.y, 3, 1e-4f);
    EXPECT_FLOAT_EQ(m.vertices[0].color.g, 0.25f);
    for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
}

TEST(Merging, AStaticRendererDisabledLaterIsTakenOutOfTheMergedMesh) {
    World w;
    w.add_camera();
    auto& a = w.add_mesh({0, 0, 10}, box_mesh(), true);
    w.add_mesh({2, 0, 10}, box_mesh(), true);
    EXPECT_EQ(w.prepare().stats.triangles, 24);
    a.set_enabled(false);
    EXPECT_EQ(w.prepare().stats.triangles, 12);
}

TEST(Transparency, TransparentRenderersAreDrawnOneByOneFarToNear) {
    World w;
    w.add_camera();
    for (float z : {10.0f, 30.0f, 20.0f}) w.add_mesh({0, 0, z}).set_transparent(true);
    const auto& plan = w.prepare();
    ASSERT_EQ(plan.transparent.size(), 3u);
    float last = 1e9f;
    for (const auto& d : plan.transparent) {
        // Row 2, column 3 of the model matrix holds the world z of the object, so the loop expects
        // 30, 20, 10 although they were added as 10, 30, 20.
        const float z = plan.instances[d.first_instance].model.at(2, 3);
        EXPECT_LT(z, last);
        last = z;
    }
}

TEST(DrawCalls, CountEveryPassOfTheFrame) {
    World w;
    dl::set_quality_level(0);
    w.add_camera();
    w.scene().create_object("Sky").add_component<dl::Environment>();
    w.add_mesh({0, 0, 10});
    w.add_mesh({0, 0, 12}).set_transparent(true);
    const auto& plan = w.prepare();
    // sky + opaque + transparent + present
    EXPECT_EQ(plan.stats.draw_calls, 4);
}

}  // namespace
