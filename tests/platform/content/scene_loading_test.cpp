// Loading scenes from JSON through the engine: objects, hierarchy, every field kind, references
// (also forward ones), awake after wiring, progress and activation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/ContentLibrary.h"
#include "content/SceneFileBuilder.h"
#include "content_test_components.h"
#include "content_test_support.h"
#include "core/Registry.h"

using content_test::Marker;
using content_test::Mode;
using content_test::Probe;

// Probe and Marker are registered under the names that scene files use, which lets the loader
// create them and fill their fields from JSON. The fixture hands a content library to an engine;
// most tests then load a scene through that engine and inspect the live result by path. One test
// instead drives a builder by hand into a separate scene, to see the single steps. Registration
// has to be in place before a scene that uses these types is loaded.
DL_COMPONENT_AS(content_test::Probe, Probe) {
    t.field("flag", &Probe::flag);
    t.field("count", &Probe::count);
    t.field("speed", &Probe::speed);
    t.field("label", &Probe::label);
    t.field("offset", &Probe::offset);
    t.field("tint", &Probe::tint);
    t.field("mode", &Probe::mode, {"Off", "Slow", "Fast"});
    t.field("target", &Probe::target);
    t.field("pivot", &Probe::pivot);
    t.field("partner", &Probe::partner);
    t.field("points", &Probe::points);
    t.field("weights", &Probe::weights);
    t.field("mesh", &Probe::mesh);
    t.field("spawn", &Probe::spawn);
    t.field("next_scene", &Probe::next_scene);
}

DL_COMPONENT_AS(content_test::Marker, Marker) { t.field("value", &Marker::value); }

namespace {

using namespace content_test;

class SceneLoading : public testing::Test {
protected:
    SceneLoading() { engine.set_content(&library); }
    // Throws on a missing path, so that tests can use the reference directly and a failure names
    // the path.
    dl::GameObject& object(const std::string& path) {
        dl::GameObject* go = engine.scene().find_path(path);
        if (!go) throw std::runtime_error("missing " + path);
        return *go;
    }
    // Declared before the engine, so it is destroyed after it: the engine is given this library's
    // address and must not outlive it.
    dl::ContentLibrary library{fixture_content()};
    dl::Engine engine;
};

TEST_F(SceneLoading, BuildsObjectsWithHierarchyPoseAndFieldsOfEveryKind) {
    auto load = run_load(engine, "Basic");
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(engine.scene().name(), "Basic");
    ASSERT_EQ(engine.scene().roots().size(), 3u);

    dl::GameObject& world = object("/World");
    EXPECT_EQ(world.tag(), "Ground");
    EXPECT_EQ(world.transform().local_position(), dl::Vec3(1, 2, 3));
    // The angle is compared with a tolerance because rotation arithmetic does not return exactly
    // 90.
    EXPECT_NEAR(world.transform().local_euler_angles().y, 90, 1e-3);
    EXPECT_EQ(world.transform().local_scale(), dl::Vec3(2, 2, 2));
    ASSERT_EQ(world.transform().child_count(), 2);
    EXPECT_EQ(world.transform().child(0)->game_object().name(), "Lamp");
    // Lookup by path also finds inactive objects; otherwise this line would throw.
    EXPECT_FALSE(object("/World/Lamp").active_self());
    EXPECT_EQ(object("/World/Lamp").get_component<Marker>()->value, 7);

    auto& p = *object("/Player").get_component<Probe>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.offset, dl::Vec3(1, 2, 3));
    EXPECT_NEAR(p.tint.r, 1, 1e-6);
    // Colour channels come from bytes, so 128 becomes 128 / 255, about 0.502, and not 0.5.
    EXPECT_NEAR(p.tint.g, 128 / 255.0, 1e-6);
    EXPECT_NEAR(p.tint.b, 0, 1e-6);
    EXPECT_EQ(p.mode, Mode::Fast);
    // The three single references cover three kinds of target: an object, a transform and a
    // component, each compared by address with the live one.
    EXPECT_EQ(p.target.get(), &object("/Later"));
    EXPECT_EQ(p.pivot.get(), &object("/World/Pivot").transform());
    EXPECT_EQ(p.partner.get(), object("/Later").get_component<Probe>());
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0].get(), &object("/World/Pivot").transform());
    EXPECT_EQ(p.points[1].get(), &object("/World/Lamp").transform());
    EXPECT_EQ(p.weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_TRUE(p.mesh);
    EXPECT_EQ(p.mesh.get()->bounds_max, dl::Vec3(1, 0.5f, 2));

    // A component's enabled flag is separate from its object's active flag, which the lamp above
    // covers.
    EXPECT_FALSE(object("/Player").get_component<Marker>()->enabled());
}

TEST_F(SceneLoading, AwakeRunsOnceForEveryComponentAfterReferencesAreWired) {
    auto load = run_load(engine, "Basic");
    ASSERT_TRUE(load->done) << load->error;
    auto& p = *object("/Player").get_component<Probe>();
    EXPECT_EQ(p.awakes, 1);
    EXPECT_TRUE(p.awake_saw_target);
    // The array has both its entries by the time awake runs, so references inside arrays are wired
    // before awake too, not just single ones.
    EXPECT_EQ(p.awake_points, 2u);
    EXPECT_EQ(object("/Later").get_component<Probe>()->awakes, 1);
}

TEST_F(SceneLoading, ProgressRisesToOneAndActivationWaitsAtNinetyPercent) {
    auto load = engine.load_scene_async("Basic");
    // Has to be set before the first frame; otherwise the load could run on to activation while
    // the loop below is still watching it.
    load->allow_activation = false;
    std::vector<float> seen;
    // The file is read on a worker thread, so wait on the clock, not on a count of frames: an
    // empty frame is so quick that a busy machine can run any number of them before it gets there.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (load->progress < 0.9f && std::chrono::steady_clock::now() < give_up) {
        engine.frame(1 / 60.f);
        seen.push_back(load->progress);
        // Gives the worker thread time to run between the nearly empty frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Further frames show that the load really holds at 0.9 and did not merely pass through it.
    for (int i = 0; i < 5; ++i) engine.frame(1 / 60.f);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->done);
    EXPECT_EQ(engine.scene().find_path("/World"), nullptr) << "nothing shows before activation";

    load->allow_activation = true;
    // One frame is enough once activation is allowed, because the remaining work was finished
    // while the load waited.
    engine.frame(1 / 60.f);
    EXPECT_TRUE(load->done);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    // Equal neighbours count as sorted, so frames without progress are fine; a step backwards
    // fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NE(engine.scene().find_path("/World"), nullptr);
}

// With no time to spare each step builds a few objects, so the slices and the progress show.
TEST(SceneBuilderSlices, EachStepBuildsAFewObjectsThenResolvesReferences) {
    TempContent content;
    std::string objects;
    // The comma goes before each object but the first. All forty refer to /O0, and O0 therefore to
    // itself.
    for (int i = 0; i < 40; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "Probe", "target": "/O0"}]})";
    content.write("scenes/Many.json", R"({"objects": [)" + objects + "]}");
    dl::ContentLibrary library(content.root());
    dl::Engine engine;
    dl::Scene staging(engine, "Many");
    auto builder = library.begin_scene("Many");

    std::vector<float> progress;
    std::vector<std::size_t> counts;
    // The limit turns a builder that never finishes into a failed assertion below instead of a
    // hang.
    for (int i = 0; i < 1'000'000; ++i) {
        const bool done = builder->step(staging, 0.0);
        progress.push_back(builder->progress());
        counts.push_back(staging.object_count());
        if (done) break;
    }
    ASSERT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(staging.object_count(), 40u);
    // Object steps: never more than one clock check's worth of objects per step.
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 8u);
    const auto partial = std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; });
    // Forty objects at no more than 8 a step need at least 40 / 8 = 5 steps, and the references
    // still come after them, so at least five readings lie strictly between 0 and 1.
    EXPECT_GE(partial, 5);
    // The reference must lead to the object in the staging scene, which is not the engine's
    // current scene.
    EXPECT_EQ(staging.find_path("/O39")->get_component<Probe>()->target.get(), staging.find_path("/O0"));
}

TEST_F(SceneLoading, EmptySceneShipsWithTheGame) {
    dl::ContentLibrary shipped(std::filesystem::path(DL_SOURCE_DIR) / "content");
    engine.set_content(&shipped);
    auto load = run_load(engine, "Bos");
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(engine.scene().name(), "Bos");
    EXPECT_EQ(engine.scene().object_count(), 0u);
}

TEST_F(SceneLoading, UnknownOrUnsafeSceneNamesAreNotFound) {
    LogCapture log;
    // "../scenes/Basic" would lead back to a scene that does exist if it were simply joined to the
    // folder, so it has to be refused for its form and not for a missing file.
    for (const char* name : {"Nope", "../scenes/Basic", "/etc/passwd", ".hidden", ""}) {
        EXPECT_FALSE(library.has_scene(name)) << name;
        auto load = engine.load_scene_async(name);
        // The load has failed as soon as it is returned; no frame has run in between.
        EXPECT_TRUE(load->failed) << name;
    }
    // Shows that the refusals above come from the names and not from a library that finds nothing.
    EXPECT_TRUE(library.has_scene("Basic"));
}

}  // namespace
