// What the falling weather costs the CPU a frame: simulating the drops and laying them out for
// the GPU (the copy into the frame plan that the GL back end hands to the driver in one buffer
// upload). Goal: under 0.5 ms for rain of 4,000 drops or more, drawn in one instanced draw call.
//
// BM_RainAroundACar/drops:N/flakes:F: an effect of N drops (snow flakes when F is 1) carried
// along at 30 m/s, simulated and planned each frame in a scene of a camera and the effect alone;
// drops:0 is the same frame with no drops, so the difference to it is the weather's share.
// `precipitation_draws` must be 1 (checked).
// BM_CityWeatherFrame/W: a headless City frame plus its frame plan, under Sunny (0), Rainy (1)
// and Snowy (2); the difference to Sunny is what rain or snow adds to the whole frame.
#include <benchmark/benchmark.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/FramePlanner.h"
#include "render/Precipitation.h"
#include "world/WeatherSystem.h"

#include "headless_engine.h"

namespace {

void report(benchmark::State& state, const dl::FramePlan& plan) {
    state.counters["drops"] = plan.stats.drops;
    state.counters["precipitation_draws"] = plan.stats.precipitation_draws;
    state.counters["draw_calls"] = plan.stats.draw_calls;
}

void BM_RainAroundACar(benchmark::State& state) {
    dl::Engine engine;
    dl::Scene& s = engine.scene();
    auto& cam = s.create_object("Camera");
    cam.transform().set_position({0, 2, -8});
    cam.add_component<dl::Camera>();
    auto& go = s.create_object("Rain");
    go.transform().set_position({0, 8, 0});
    auto& rain = go.add_component<dl::Precipitation>();
    rain.count = static_cast<int>(state.range(0));
    if (state.range(1) != 0) {
        rain.style = dl::PrecipitationStyle::Flakes;
        rain.sway = 0.8f;
    }
    dl::FramePlanner planner;
    dl::FramePlan plan;
    constexpr float dt = 1.0f / 60.0f;
    dl::Vec3 at{0, 8, 0};
    for (auto _ : state) {
        at.z += 30 * dt;
        go.transform().set_position(at);
        cam.transform().set_position(at + dl::Vec3{0, -6, -8});
        rain.simulate(dt);
        planner.prepare(s, 1280, 720, plan);
        benchmark::DoNotOptimize(plan.drops.data());
    }
    report(state, plan);
    if (rain.count > 0 && plan.stats.precipitation_draws != 1) state.SkipWithError("the rain is not one draw call");
}
BENCHMARK(BM_RainAroundACar)
    ->ArgNames({"drops", "flakes"})
    ->Args({0, 0})
    ->Args({4000, 0})
    ->Args({5000, 0})
    ->Args({16000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMicrosecond);

// BM_RainOverTheCar/splashes:S: Harbour's rain (5,000 drops) over a car whose body box shelters
// the drops, with S splashes on the ground; beside BM_RainAroundACar/drops:5000 in the same run,
// the difference is what the shelter test and the splashes cost.
void BM_RainOverTheCar(benchmark::State& state) {
    dl::Engine engine;
    dl::Scene& s = engine.scene();
    auto& cam = s.create_object("Camera");
    cam.add_component<dl::Camera>();
    auto& car = s.create_object("Car");
    auto& go = s.create_object("Rain");
    auto& rain = go.add_component<dl::Precipitation>();
    rain.count = 5000;
    rain.splash_count = static_cast<int>(state.range(0));
    rain.set_shelter(&car.transform(), {0, 0.3f, 0}, {1.8f, 1.3f, 4.4f});
    dl::FramePlanner planner;
    dl::FramePlan plan;
    constexpr float dt = 1.0f / 60.0f;
    dl::Vec3 at{0, 0.6f, 0};
    for (auto _ : state) {
        at.z += 30 * dt;
        car.transform().set_position(at);
        go.transform().set_position(at + dl::Vec3{0, 8, 0});
        cam.transform().set_position(at + dl::Vec3{0, 2, -6});
        rain.set_ground(at.y - 0.5f);
        rain.simulate(dt);
        planner.prepare(s, 1280, 720, plan);
        benchmark::DoNotOptimize(plan.drops.data());
    }
    report(state, plan);
    if (plan.stats.precipitation_draws != 1) state.SkipWithError("the rain and its splashes are not one draw call");
}
BENCHMARK(BM_RainOverTheCar)->ArgName("splashes")->Arg(0)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_CityWeatherFrame(benchmark::State& state) {
    static constexpr const char* kNames[] = {"Sunny", "Rainy", "Snowy"};
    bench::HeadlessEngine game;
    if (!game.load("City")) {
        state.SkipWithError("City did not load");
        return;
    }
    dl::GameObject* weather = game.engine->scene().find_path("/Weather");
    WeatherSystem* system = weather ? weather->get_component<WeatherSystem>() : nullptr;
    if (!system) {
        state.SkipWithError("City has no /Weather");
        return;
    }
    system->Weather = kNames[state.range(0)];
    game.frames(120);
    dl::FramePlanner planner;
    dl::FramePlan plan;
    for (auto _ : state) {
        game.engine->frame(bench::kFrame);
        planner.prepare(game.engine->scene(), 1280, 720, plan);
        benchmark::DoNotOptimize(plan.drops.data());
    }
    report(state, plan);
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_CityWeatherFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
