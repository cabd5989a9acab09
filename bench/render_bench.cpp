// A generated city block of 2,000 props: how many draw calls and triangles a frame costs, and
// the CPU time to prepare it (culling, instancing, sorting, shadow casters, effects). The null
// back end draws from the same preparation the GL back end uses.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/MeshGenerators.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/FramePlanner.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleEmitter.h"
#include "render/Quality.h"

namespace {

std::shared_ptr<const dl::Mesh> mesh(const dl::Json& recipe) { return dl::MeshGenerators::instance().make(recipe); }

// A 400 m square block: 300 static buildings in pastel families on a grid of streets, and 1,700
// street props of eight kinds (lamps, trees, bins, benches, cones, ...) along the kerbs.
struct CityBlock {
    dl::Engine engine;
    dl::Camera* camera = nullptr;

    explicit CityBlock(int quality) {
        dl::set_quality_level(quality);
        dl::Scene& s = engine.scene();
        auto add = [&](dl::Vec3 at, std::shared_ptr<const dl::Mesh> m, bool is_static, dl::Color c) {
            auto& go = s.create_object("Prop");
            go.transform().set_position(at);
            auto& r = go.add_component<dl::MeshRenderer>();
            r.mesh.mesh = std::move(m);
            r.set_shared_material(false);
            r.set_color(c);
            r.set_static(is_static);
            return &r;
        };
        add({0, 0, 0}, mesh({{"generator", "plane"}, {"size", {400, 400}}}), true, {0.3f, 0.55f, 0.3f, 1});
        const dl::Color pastels[4] = {{0.95f, 0.8f, 0.75f, 1}, {0.75f, 0.85f, 0.95f, 1}, {0.9f, 0.9f, 0.7f, 1}, {0.8f, 0.95f, 0.8f, 1}};
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>(i % 20) * 20 - 190, z = static_cast<float>(i / 20) * 26 - 190;
            const float h = 6 + static_cast<float>((i * 7) % 5) * 4;
            add({x, h * 0.5f, z}, mesh({{"generator", "box"}, {"size", {12, h, 14}}, {"bevel", 0.3}}), true, pastels[i % 4]);
        }
        const std::shared_ptr<const dl::Mesh> kinds[8] = {
            mesh({{"generator", "cylinder"}, {"radius", 0.12}, {"height", 5}}),
            mesh({{"generator", "cylinder"}, {"radius", 0.9}, {"height", 3}, {"color", {0.2, 0.6, 0.25, 1}}}),
            mesh({{"generator", "box"}, {"size", {0.6, 0.9, 0.6}}}),
            mesh({{"generator", "box"}, {"size", {1.8, 0.5, 0.5}}}),
            mesh({{"generator", "cylinder"}, {"radius", 0.2}, {"height", 0.6}, {"color", {1, 0.5, 0.1, 1}}}),
            mesh({{"generator", "box"}, {"size", {0.3, 0.8, 0.3}}, {"color", {0.8, 0.1, 0.1, 1}}}),
            mesh({{"generator", "box"}, {"size", {1.2, 2.2, 0.1}}}),
            mesh({{"generator", "box"}, {"size", {0.5, 1.2, 0.5}}, {"bevel", 0.05}}),
        };
        for (int i = 0; i < 1700; ++i) {
            const float x = static_cast<float>(i % 40) * 10 - 195 + 4, z = static_cast<float>(i / 40) * 9.5f - 198;
            add({x, 0.5f, z}, kinds[i % 8], false, pastels[(i / 8) % 4]);
        }
        auto& sun = s.create_object("Sun");
        sun.transform().set_euler_angles({40, 130, 0});
        sun.add_component<dl::Light>();
        s.create_object("Environment").add_component<dl::Environment>();
        for (int i = 0; i < 4; ++i) {
            auto& smoke = s.create_object("Smoke");
            smoke.transform().set_position({static_cast<float>(i) * 3, 0.3f, 10});
            auto& e = smoke.add_component<dl::ParticleEmitter>();
            e.rate = 40;
            for (int k = 0; k < 60; ++k) e.simulate(1.0f / 60.0f);
        }
        auto& cam = s.create_object("Camera");
        cam.transform().set_position({0, 6, -60});
        cam.transform().set_euler_angles({12, 20, 0});
        camera = &cam.add_component<dl::Camera>();
        camera->far_clip = 1000;
    }
};

void report(benchmark::State& state, const dl::FramePlan& plan) {
    state.counters["draw_calls"] = plan.stats.draw_calls;
    state.counters["shadow_draws"] = plan.stats.shadow_draw_calls;
    state.counters["triangles"] = static_cast<double>(plan.stats.triangles);
    state.counters["visible"] = plan.stats.visible_renderers;
    state.counters["instanced"] = plan.stats.instanced_draws;
    state.counters["merged"] = plan.stats.merged_draws;
}

// One iteration prepares one frame; the camera turns a little each frame so culling works.
void BM_PrepareCityBlockFrame(benchmark::State& state) {
    CityBlock city(static_cast<int>(state.range(0)));
    dl::FramePlanner planner;
    dl::FramePlan plan;
    planner.prepare(city.engine.scene(), 1280, 720, plan);  // merges the static buildings once
    float yaw = 20;
    for (auto _ : state) {
        yaw += 0.5f;
        city.camera->transform().set_euler_angles({12, yaw, 0});
        planner.prepare(city.engine.scene(), 1280, 720, plan);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    report(state, plan);
    if (plan.stats.draw_calls > 150) state.SkipWithError("more than 150 draw calls for the city block");
}
BENCHMARK(BM_PrepareCityBlockFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// The one-off cost of merging the static buildings when the scene activates.
void BM_MergeCityBlockStatics(benchmark::State& state) {
    CityBlock city(3);
    for (auto _ : state) {
        dl::StaticBatches batches;
        batches.build(city.engine.scene());
        benchmark::DoNotOptimize(batches.chunks().data());
    }
}
BENCHMARK(BM_MergeCityBlockStatics)->Unit(benchmark::kMillisecond);

// A shipped scene as a player sees it from its own camera: draw calls, triangles and preparation time.
void prepare_scene_frames(benchmark::State& state, const std::string& scene) {
    dl::set_quality_level(static_cast<int>(state.range(0)));
    dl::Engine engine;
    dl::ContentLibrary content(std::string(DL_SOURCE_DIR) + "/content");
    engine.set_content(&content);
    engine.set_blocking_loads(true);
    auto load = engine.load_scene_async(scene);
    for (int i = 0; i < 10 && !load->done && !load->failed; ++i) engine.frame(1.0f / 60.0f);
    if (!load->done) {
        state.SkipWithError((scene + " did not load: " + load->error).c_str());
        return;
    }
    dl::FramePlanner planner;
    dl::FramePlan plan;
    planner.prepare(engine.scene(), 1280, 720, plan);
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        planner.prepare(engine.scene(), 1280, 720, plan);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    report(state, plan);
}

void BM_PrepareShowroomFrame(benchmark::State& state) { prepare_scene_frames(state, "Showroom"); }
BENCHMARK(BM_PrepareShowroomFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// City from its chase camera behind the car at the start marker, looking up the street.
void BM_PrepareCityFrame(benchmark::State& state) { prepare_scene_frames(state, "City"); }
BENCHMARK(BM_PrepareCityFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
