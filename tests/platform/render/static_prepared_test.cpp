// Static geometry merged while a scene still loads is what the live scene would have merged,
// and the scene's first frame takes it rather than merging again, unless the renderers changed
// as the scene woke.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "render/StaticBatches.h"
#include "render_test_support.h"

namespace {

// Props of every kind the merge has to tell apart, in a scene that is not live yet.
std::unique_ptr<dl::Scene> staged_props(dl::Engine& engine) {
    auto staged = std::make_unique<dl::Scene>(engine, "Staged");
    auto prop = [&](dl::Vec3 at, bool is_static, dl::Transform* parent = nullptr) -> dl::MeshRenderer& {
        auto& go = staged->create_object("Prop", parent);
        go.transform().set_local_position(at);
        go.transform().set_local_scale({2, 1, 3});
        auto& r = go.add_component<dl::MeshRenderer>();
        r.mesh.mesh = render_test::box_mesh({1, 2, 1});
        r.set_color({0.5f, 0.25f, 1, 1});
        r.set_static(is_static);
        return r;
    };
    prop({0, 0, 0}, true);
    prop({100, 0, 5}, true);
    prop({3, 0, 4}, true).set_emissive({1, 1, 0, 1});
    prop({0, 0, 10}, false);                       // moves: not merged
    prop({0, 0, 12}, true).set_transparent(true);   // drawn on its own
    prop({0, 0, 14}, true).set_enabled(false);
    auto& off = staged->create_object("Off");
    off.set_active(false);
    prop({0, 0, 16}, true, &off.transform());       // under an inactive parent
    auto& holder = staged->create_object("Holder");
    holder.transform().set_position({-70, 0, 0});
    prop({1, 0, 1}, true, &holder.transform());
    return staged;
}

TEST(PreparedStatics, MergeWhatTheLiveSceneWouldHaveMerged) {
    render_test::World w;
    auto staged = staged_props(w.engine);
    dl::StaticBatches early;
    early.merge(dl::StaticBatches::staged_sources(*staged));
    w.engine.activate_scene(std::move(staged));
    dl::StaticBatches live;
    live.build(w.scene());
    ASSERT_EQ(early.chunks().size(), live.chunks().size());
    ASSERT_EQ(early.chunks().size(), 4u) << "three cells, one of them twice for the emissive prop";
    for (std::size_t i = 0; i < live.chunks().size(); ++i) {
        const auto& a = early.chunks()[i];
        const auto& b = live.chunks()[i];
        EXPECT_EQ(a.source_count, b.source_count);
        ASSERT_EQ(a.mesh->vertices.size(), b.mesh->vertices.size());
        for (std::size_t v = 0; v < a.mesh->vertices.size(); ++v) {
            EXPECT_NEAR(distance(a.mesh->vertices[v].position, b.mesh->vertices[v].position), 0, 1e-5f);
            EXPECT_NEAR(distance(a.mesh->vertices[v].normal, b.mesh->vertices[v].normal), 0, 1e-5f);
        }
    }
}

// Waits for the worker's merge (frames take no time in a test).
void prepare(dl::FramePlanner& planner, const dl::Scene& staged) {
    for (int i = 0; i < 5000 && !planner.prepare_statics(staged); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(planner.prepared_statics(), nullptr);
}

TEST(PreparedStatics, TheFirstFrameTakesTheMergeMadeWhileLoading) {
    render_test::World w;
    auto staged = staged_props(w.engine);
    prepare(w.planner, *staged);
    const dl::Mesh* merged = w.planner.prepared_statics()->chunks().at(0).mesh.get();
    w.engine.activate_scene(std::move(staged));
    w.add_camera();
    w.prepare();
    ASSERT_FALSE(w.planner.static_batches().chunks().empty());
    EXPECT_EQ(w.planner.static_batches().chunks()[0].mesh.get(), merged);
    EXPECT_EQ(w.planner.prepared_statics(), nullptr);
}

TEST(PreparedStatics, RenderersThatChangedAsTheSceneWokeAreMergedAfresh) {
    render_test::World w;
    auto staged = staged_props(w.engine);
    dl::MeshRenderer* first = staged->objects().front()->get_component<dl::MeshRenderer>();
    prepare(w.planner, *staged);
    w.engine.activate_scene(std::move(staged));
    first->set_enabled(false);   // as a component might while it wakes
    w.add_camera();
    w.prepare();
    int merged = 0;
    for (const auto& chunk : w.planner.static_batches().chunks()) merged += chunk.source_count;
    EXPECT_EQ(merged, 3);
}

}  // namespace
