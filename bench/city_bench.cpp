// A headless minute of driving on "City" with every engine system the app starts (null renderer,
// silent audio): how many times faster than real time it runs. Goal: at least 100×.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "input/Input.h"

#include "headless_engine.h"

namespace {

using bench::kFrame;

struct HeadlessCity : bench::HeadlessEngine {
    HeadlessCity() { load("City"); }
};

// One iteration drives one minute of game time: full throttle, a handbrake turn, then cruising.
void BM_HeadlessMinuteOnCity(benchmark::State& state) {
    HeadlessCity city;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dl::input().press_key("W");
        for (int i = 0; i < 1800; ++i) city.engine->frame(kFrame);
        dl::input().press_key("Space");
        dl::input().press_key("A");
        for (int i = 0; i < 300; ++i) city.engine->frame(kFrame);
        dl::input().release_key("Space");
        dl::input().release_key("A");
        for (int i = 0; i < 1500; ++i) city.engine->frame(kFrame);
        dl::input().release_key("W");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["times_real_time"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
    state.counters["objects"] = static_cast<double>(city.engine->scene().object_count());
}
BENCHMARK(BM_HeadlessMinuteOnCity)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
