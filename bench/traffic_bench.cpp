// Traffic and the police on the CPU.
//
// BM_CityFrame: a frame of headless City with every engine system, in kinds of frames measured in
// the same run: everything on; traffic and police hidden; those hidden with the player's car too;
// traffic alone; the police alone. The differences are the traffic's and police car's cost per
// frame (their forward and wheel rays and their bodies in the physics included; goal under
// 0.3 ms) and, beside it, the player car's (its step and its body).
// BM_TrafficPerCar: N traffic cars from the real templates on flat ground, each on a loop of its
// own, so the cost per car can be read as the count grows (10 / 50 / 200): it should stay flat.
// The cars move while they are measured, so how long a run lasts must not decide where they are:
// both take a fixed number of frames from a freshly built scene, the same frames on every side
// and in every repetition (headless runs are deterministic; `traffic_x_sum` and `police_x`, where
// the cars ended, have a standard deviation of 0), and report the medians of five, the
// repetitions of all sides taking turns in random order.
// BM_HeadlessMinuteWithTraffic: the headless minute on City with traffic and police, as a multiple
// of real time (goal above 100x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "data/GameSettings.h"
#include "input/Input.h"
#include "world/Artificial.h"
#include "world/ArtificialPolis.h"

#include "platform/physics/test_track.h"

#include "headless_engine.h"
#include "interleaved_main.h"

namespace {

using bench::HeadlessEngine;
using bench::kFrame;

void set_active(dl::Scene& scene, const char* path, bool on) {
    if (dl::GameObject* go = scene.find_path(path)) go->set_active(on);
}

// state.range(0): 0 everything, 1 without traffic and police, 2 without the player's car too,
// 3 traffic without the police, 4 the police without traffic.
void BM_CityFrame(benchmark::State& state) {
    HeadlessEngine city;
    if (!city.load("City")) {
        state.SkipWithError("City did not load");
        return;
    }
    dl::Scene& scene = city.engine->scene();
    // The settings would show the traffic again every frame: they keep still here, in every kind.
    if (dl::GameObject* features = scene.find_with_tag("Features"))
        if (auto* settings = features->get_component<GameSettings>()) settings->set_enabled(false);
    const long kind = state.range(0);
    set_active(scene, "/Traffic", kind == 0 || kind == 3);
    set_active(scene, "/Police", kind == 0 || kind == 4);
    if (state.range(0) == 2)
        if (dl::GameObject* car = scene.find_with_tag("Player")) car->set_active(false);
    // The player's car stands at the start (a car under way soon crashes, and its sparks would be
    // counted against whichever kind met them); the police car is on its way to it.
    city.frames(120);
    for (auto _ : state) city.engine->frame(kFrame);
    state.counters["objects"] = static_cast<double>(scene.object_count());
    // Where the moving cars ended: the same in every repetition when the states are fixed (a
    // standard deviation of 0), so what varies between repetitions is the machine, not the work.
    double traffic_x = 0, police_x = 0;
    for (const auto& object : scene.objects()) {
        if (object->get_component<Artificial>()) traffic_x += object->transform().position().x;
        if (object->get_component<ArtificialPolis>()) police_x += object->transform().position().x;
    }
    state.counters["traffic_x_sum"] = traffic_x;
    state.counters["police_x"] = police_x;
}
BENCHMARK(BM_CityFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Cars 8 m apart side by side, each driving its own 300 m out-and-back loop, so no ray meets
// another car and every car does the same work.
void BM_TrafficPerCar(benchmark::State& state) {
    HeadlessEngine world;
    dl::Scene& scene = world.engine->reset_scene("Flat");
    dl::test::add_ground(scene, 4000, 40, "Road");
    const int cars = static_cast<int>(state.range(0));
    for (int i = 0; i < cars; ++i) {
        const float x = -800 + 8.0f * static_cast<float>(i);
        dl::GameObject& a = scene.create_object("A" + std::to_string(i));
        a.transform().set_position({x, 0.7f, 150});
        dl::GameObject& b = scene.create_object("B" + std::to_string(i));
        b.transform().set_position({x, 0.7f, -150});
        dl::GameObject* car = world.engine->instantiate("traffic/HatchbackRed", {x, 0.7f, -140}, dl::Quat::identity());
        if (!car) {
            state.SkipWithError("the traffic template did not load");
            return;
        }
        auto* ai = car->get_component<Artificial>();
        ai->Noktalar = {dl::Ref<dl::Transform>(a.transform()), dl::Ref<dl::Transform>(b.transform())};
    }
    world.frames(60);
    auto time_frames = [&world](long frames) {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < frames; ++i) world.engine->frame(kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double seconds = 0;
    for (auto _ : state) seconds += time_frames(1);
    // The same world with the cars put away, timed over as many frames: what a frame costs
    // without them (the ground, the systems), so only the cars are shared out among the cars.
    for (const auto& object : scene.objects())
        if (object->get_component<Artificial>()) object->set_active(false);
    world.frames(2);
    const double without = time_frames(state.iterations());
    state.counters["frame_without_cars_us"] = without * 1e6 / static_cast<double>(state.iterations());
    if (cars > 0) state.counters["per_car_us"] = (seconds - without) * 1e6 / static_cast<double>(state.iterations()) / cars;
}
BENCHMARK(BM_TrafficPerCar)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One minute of game time per iteration: full throttle, a handbrake turn, then cruising.
void BM_HeadlessMinuteWithTraffic(benchmark::State& state) {
    HeadlessEngine city;
    if (!city.load("City")) {
        state.SkipWithError("City did not load");
        return;
    }
    dl::Scene& scene = city.engine->scene();
    // A store that was never set up hides the traffic (the first-run value): show it for good.
    if (dl::GameObject* features = scene.find_with_tag("Features"))
        if (auto* settings = features->get_component<GameSettings>()) settings->set_enabled(false);
    set_active(scene, "/Traffic", true);
    set_active(scene, "/Police", true);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dl::input().press_key("W");
        city.frames(1800);
        dl::input().press_key("Space");
        dl::input().press_key("A");
        city.frames(300);
        dl::input().release_key("Space");
        dl::input().release_key("A");
        city.frames(1500);
        dl::input().release_key("W");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const dl::GameObject* traffic = scene.find_path("/Traffic");
    state.counters["traffic_shown"] = traffic && traffic->active_in_hierarchy() ? 1 : 0;
    state.counters["times_real_time"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
    state.counters["objects"] = static_cast<double>(scene.object_count());
}
BENCHMARK(BM_HeadlessMinuteWithTraffic)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::run_interleaved(argc, argv); }
