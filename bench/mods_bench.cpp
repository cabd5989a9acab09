// The looks of the garage's twelve cars: every car's ModificationSelectedSystem frame step (paint,
// wheel models, spoiler, neon, hood, roof, glass, stance and its sliders), all twelve on the
// shipped "Garage" scene with every car shown and a different saved look on each, called as the
// frame loop calls them. Goal: the twelve together under 0.1 ms a frame, and no allocation in the
// frame step once the scene runs: operator new is counted here, and "allocs_per_frame" must read 0.
//
// BM_TwelveLooks applies the saved looks; BM_TwelveLooksChanging previews another variant of
// every category on every car each frame, so the wheel models, materials and shown parts change
// all the time and the copy-on-change path is timed as well (a wheel change copies the model's
// mesh recipe, so that one allocates: four wheels, twelve cars, every frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "garage/MainMenu.h"
#include "garage/ModificationSelectedSystem.h"
#include "headless_engine.h"
#include "prefs/PreferenceStore.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Every allocation of the program goes through here and is counted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct GarageLooks {
    dl::PreferenceStore store;
    bench::HeadlessEngine headless;
    std::vector<ModificationSelectedSystem*> looks;

    GarageLooks() {
        store.make_current();
        store.set_int("Cashing", 571);
        // A different look on every car, so no two do the same work.
        for (int car = 0; car < 12; ++car)
            for (int k = 0; k < 7; ++k) store.set_int("Car" + std::to_string(car) + " " + kCategory[k], (car + k) % 7);
        if (!headless.load("Garage")) throw std::runtime_error("the garage did not load");
        dl::GameObject* go = headless.engine->scene().find("Menu");
        MainMenu* menu = go ? go->get_component<MainMenu>() : nullptr;
        if (!menu) throw std::runtime_error("the garage has no /Menu with a MainMenu");
        headless.frames(30);  // past the opening panel and car tidy-up
        // Every car on show, so each one's step does its work (the carousel shows one).
        for (auto& car : menu->Cars) {
            car->set_active(true);
            if (auto* l = car->get_component<ModificationSelectedSystem>()) looks.push_back(l);
        }
        if (looks.size() != 12) throw std::runtime_error("expected twelve cars with their looks");
        for (auto* l : looks) l->start();  // the cars the carousel had hidden never started
        Step();  // the first step may make each part's own material
    }
    void Step() {
        for (auto* l : looks) l->update();
    }
    static constexpr const char* kCategory[7] = {"Paint", "Wheels", "Spoiler", "Neon", "Hood", "Roof", "Glass"};
};

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["cars"] = 12;
}

void BM_TwelveLooks(benchmark::State& state) {
    GarageLooks garage;
    const long long before = g_allocations.load();
    for (auto _ : state) garage.Step();
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_TwelveLooks)->Unit(benchmark::kMicrosecond);

void BM_TwelveLooksChanging(benchmark::State& state) {
    GarageLooks garage;
    // Every variant's mesh and material once, so what is timed is the switching, not first use.
    for (int v = 0; v < 7; ++v) {
        for (auto* l : garage.looks) l->LockedWheeling(v);
        garage.Step();
    }
    int frame = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        const int v = ++frame % 7;
        for (auto* l : garage.looks) {
            l->LockedColoring(v);
            l->LockedWheeling(v);
            l->LockedSpoilering(v);
            l->LockedNeoning(v);
            l->LockedHooding(v);
            l->LockedRoofing(v);
            l->LockedCaming(v);
        }
        garage.Step();
    }
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_TwelveLooksChanging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
