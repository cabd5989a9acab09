/*
 * Drives trails and lens flares with hand-picked positions and times, then checks the points they
 * keep or the vertices that reach the frame plan. Trails take absolute times through advance(), so
 * no real time passes. The ribbon and flare tests need a camera and go through World::prepare().
 */
#include <gtest/gtest.h>

#include "render/LensFlare.h"
#include "render/TrailRenderer.h"
#include "render_test_support.h"

namespace {

using render_test::World;

TEST(Trails, PointsFadeWithAgeAndDropAfterTheLifetime) {
    World w;
    auto& t = w.scene().create_object("Skid").add_component<dl::TrailRenderer>();
    t.lifetime = 2;
    t.color = {0, 0, 0, 0.8f};
    for (int i = 0; i <= 10; ++i) {
        t.transform().set_position({0, 0, static_cast<float>(i)});
        // The argument is the current time, not a step: eleven points, stamped 0 to 1.0 s.
        t.advance(i * 0.1);
    }
    ASSERT_EQ(t.points().size(), 11u);
    EXPECT_FLOAT_EQ(t.alpha_of(t.points().back()), 0.8f);
    // The oldest point is 1 s old out of 2, so its alpha is 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(t.alpha_of(t.points().front()), 0.8f * (1 - 1.0f / 2), 1e-5f);
    t.emitting = false;
    t.advance(2.05);  // the first points are past their lifetime
    EXPECT_LT(t.points().size(), 11u);
    EXPECT_GT(t.points().size(), 0u);
    // The newest point dates from 1.0 s, so at 3.1 s it is 2.1 s old and past its lifetime too.
    t.advance(3.1);
    EXPECT_TRUE(t.points().empty()) << "without emitting the trail fades away completely";
}

TEST(Trails, ANewPointOnlyAfterTheMinimumDistance) {
    World w;
    auto& t = w.scene().create_object("Skid").add_component<dl::TrailRenderer>();
    t.min_vertex_distance = 1;
    for (int i = 0; i < 10; ++i) {
        t.transform().set_position({0, 0, static_cast<float>(i) * 0.25f});
        t.advance(i * 0.01);
    }
    // 2.25 m travelled: fixed points at 0, 1 and 2, the head following the object.
    ASSERT_EQ(t.points().size(), 4u);
    EXPECT_FLOAT_EQ(t.points().back().position.z, 2.25f);
}

TEST(Trails, TheRibbonHasTwoTrianglesPerSegmentAndFadesToTheTail) {
    World w;
    w.add_camera(0, {0, 5, -5});
    auto& t = w.scene().create_object("Skid").add_component<dl::TrailRenderer>();
    t.align_to_ground = true;
    t.lifetime = 1;
    for (int i = 0; i < 4; ++i) {
        t.transform().set_position({0, 0, static_cast<float>(i)});
        t.advance(i * 0.25);
    }
    const auto& plan = w.prepare();
    // Four points give three segments, each two triangles of three vertices.
    ASSERT_EQ(plan.blended.size(), 3u * 6u);
    // The ribbon runs from oldest to newest, so the front is the faded tail.
    EXPECT_LT(plan.blended.front().color.a, plan.blended.back().color.a);
    for (const auto& v : plan.blended) EXPECT_NEAR(v.position.y, 0.02f, 1e-5f) << "a skid mark lies on the ground";
}

TEST(Flares, BrightnessScalesTheAddedColourAndZeroHidesTheFlare) {
    World w;
    w.add_camera();
    auto& f = w.scene().create_object("Lamp").add_component<dl::LensFlare>();
    f.transform().set_position({0, 0, 5});
    f.color = {1, 0.5f, 0, 1};
    f.brightness = 0.35f;
    // A plain auto copies the plan, so the second prepare() below leaves this one alone.
    auto plan = w.prepare();
    ASSERT_EQ(plan.additive.size(), 6u);
    EXPECT_FLOAT_EQ(plan.additive[0].color.g, 0.5f * 0.35f);
    f.brightness = 0;
    EXPECT_TRUE(w.prepare().additive.empty());
}

}  // namespace
