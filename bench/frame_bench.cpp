// Cost of one headless frame of 1,000 objects, each with one component that updates: the frame
// loop's own overhead, without and with the engine modules this build registers, and beside
// thousands of switched-off objects that would update (a map's hidden variants and templates),
// which should cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppSystem.h"
#include "app/FrameLoop.h"
#include "core/Modules.h"
#include "core/Registry.h"
#include "prefs/PreferenceStore.h"

namespace {

struct Spinner final : dl::Component {
    float Angle = 0;
    void update() override { Angle += 90.0f * dl::time().delta(); }
};

}  // namespace

DL_COMPONENT(Spinner) { t.field("Angle", &Spinner::Angle); }

namespace {

constexpr int kObjects = 1000;

void fill(dl::Engine& engine) {
    dl::Scene& scene = engine.reset_scene("Bench");
    for (int i = 0; i < kObjects; ++i) scene.create_object("Object " + std::to_string(i)).add_component<Spinner>();
}

void BM_HeadlessFrame(benchmark::State& state) {
    dl::PreferenceStore store;  // memory-only: no file in a benchmark
    store.make_current();
    dl::Engine engine(1);
    dl::AppSystem app(engine);
    engine.add_system(app);
    fill(engine);
    dl::FrameLoop frames(engine, dl::FrameLoop::kHeadlessFramesPerSecond);
    frames.step();  // starts run on the first frame
    for (auto _ : state) frames.step();
    engine.remove_system(app);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithModules(benchmark::State& state) {
    dl::PreferenceStore store;
    store.make_current();
    std::vector<std::unique_ptr<dl::System>> systems;
    {
        auto engine = std::make_unique<dl::Engine>(1);
        dl::RunOptions options;
        options.headless = true;
        dl::AppSystem app(*engine);
        for (const auto& factory : dl::system_factories()) {
            try {
                if (auto s = factory.make(*engine, options)) {
                    engine->add_system(*s);
                    systems.push_back(std::move(s));
                }
            } catch (const std::exception& e) {
                state.SkipWithError((factory.name + ": " + e.what()).c_str());
                return;
            }
        }
        engine->add_system(app);
        fill(*engine);
        dl::FrameLoop frames(*engine, dl::FrameLoop::kHeadlessFramesPerSecond);
        frames.step();
        for (auto _ : state) frames.step();
        state.SetLabel("module systems: " + std::to_string(systems.size()));
        for (auto& s : systems) engine->remove_system(*s);
        engine->remove_system(app);
    }  // the engine goes before the systems, as in a run
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HeadlessFrameWithModules)->Unit(benchmark::kMicrosecond);

// The same 1,000 updating objects, after them N switched-off ones (each half of them under a
// switched-off parent, half switched off themselves); every 60 frames one of them is switched on
// for a frame and off again.
void BM_HeadlessFrameBesideSwitchedOff(benchmark::State& state) {
    const int off = static_cast<int>(state.range(0));
    dl::PreferenceStore store;
    store.make_current();
    dl::Engine engine(1);
    dl::AppSystem app(engine);
    engine.add_system(app);
    fill(engine);
    dl::Scene& scene = engine.scene();
    dl::GameObject& hidden = scene.create_object("Hidden");
    std::vector<dl::GameObject*> switched;
    for (int i = 0; i < off; ++i) {
        const bool under = i % 2 == 0;
        dl::GameObject& go = scene.create_object("Off " + std::to_string(i), under ? &hidden.transform() : nullptr);
        go.add_component<Spinner>();
        if (!under) {
            go.set_active(false);
            switched.push_back(&go);
        }
    }
    hidden.set_active(false);
    dl::FrameLoop frames(engine, dl::FrameLoop::kHeadlessFramesPerSecond);
    frames.step();
    std::size_t frame = 0, next = 0;
    for (auto _ : state) {
        dl::GameObject* blink = nullptr;
        if (++frame % 60 == 0 && !switched.empty()) {
            blink = switched[next++ % switched.size()];
            blink->set_active(true);
        }
        frames.step();
        if (blink) blink->set_active(false);
    }
    engine.remove_system(app);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HeadlessFrameBesideSwitchedOff)->ArgName("switched_off")->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
