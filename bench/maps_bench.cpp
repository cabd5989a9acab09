// The three maps side by side in one run, each in the headless engine the app starts (null
// renderer, silent audio):
//   BM_LoadMap        loading the map as the game does, in slices behind the loading screen:
//                     the whole load, the longest frame of it, and the live objects afterwards
//                     (the player car, traffic and every template's parts included);
//   BM_MapFrame       a frame's cost on the loaded map, the player car standing at its start
//                     and the traffic driving.
// City is the yardstick: Harbour and Mountain should cost about what it does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/Scene.h"
#include "headless_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMaps[] = {"City", "Harbour", "Mountain"};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LoadMap(benchmark::State& state) {
    const char* map = kMaps[state.range(0)];
    state.SetLabel(map);
    double longest = 0, total = 0, objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<bench::HeadlessEngine>();
        world->engine->set_blocking_loads(false);   // in slices, as behind the loading screen
        state.ResumeTiming();
        const auto start = Clock::now();
        auto load = world->engine->load_scene_async(map);
        while (!load->done && !load->failed) {
            const auto f0 = Clock::now();
            world->engine->frame(bench::kFrame);
            longest = std::max(longest, ms(Clock::now() - f0));
        }
        total += ms(Clock::now() - start);
        if (load->failed) {
            state.SkipWithError(load->error.c_str());
            break;
        }
        state.PauseTiming();
        objects = static_cast<double>(world->engine->scene().object_count());
        world.reset();
        state.ResumeTiming();
    }
    state.counters["total_ms"] = total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["longest_frame_ms"] = longest;
    state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadMap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MapFrame(benchmark::State& state) {
    const char* map = kMaps[state.range(0)];
    state.SetLabel(map);
    bench::HeadlessEngine world;
    if (!world.load(map)) {
        state.SkipWithError("the map did not load");
        return;
    }
    world.frames(60);   // the spawner places the car; the traffic sets off
    for (auto _ : state) world.engine->frame(bench::kFrame);
    state.counters["objects"] = static_cast<double>(world.engine->scene().object_count());
}
BENCHMARK(BM_MapFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
