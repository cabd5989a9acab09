// The settings screen saves every control every frame; the store must turn that into no disk
// commit while nothing changes. Also the cost of one frame step of GameSettings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AppSystem.h"
#include "core/Engine.h"
#include "data/SettingsRig.h"  // tests/data
#include "prefs/PreferenceStore.h"

namespace {

constexpr int kFrames = 1000;

std::filesystem::path temp_dir(const char* what) {
    return std::filesystem::temp_directory_path() / (std::string(what) + "-" + std::to_string(getpid()));
}

// 1,000 frames of a level's settings screen over a store backed by a file. The first frame saves
// the controls' keys (one commit); every frame after writes the same values again.
void BM_SettingsScreenCommits(benchmark::State& state) {
    const auto dir = temp_dir("dl-settings-bench");
    std::uint64_t commits = 0, after_first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        EngineSettingsGuard guard;
        dl::PreferenceStore store;
        if (!store.open(dir)) {
            state.SkipWithError("the store could not be opened");
            return;
        }
        store.make_current();
        dl::Engine engine;
        dl::AppSystem app(engine);
        engine.add_system(app);
        build_settings(engine.reset_scene("City"));
        state.ResumeTiming();

        engine.frame(kFrame);
        store.flush();  // the first frame's keys, saved
        const std::uint64_t first = store.commit_count();
        for (int i = 1; i < kFrames; ++i) engine.frame(kFrame);
        store.flush();
        commits = store.commit_count();
        after_first = commits - first;

        state.PauseTiming();
        engine.remove_system(app);
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.counters["commits"] = static_cast<double>(commits);
    state.counters["commits_after_first_frame"] = static_cast<double>(after_first);
    if (after_first != 0) state.SkipWithError("unchanged settings caused disk commits");
}
BENCHMARK(BM_SettingsScreenCommits)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame step of the settings screen: eight controls applied and saved, two cameras.
void BM_GameSettingsUpdate(benchmark::State& state) {
    EngineSettingsGuard guard;
    dl::PreferenceStore store;
    store.make_current();
    dl::Engine engine;
    SettingsRig rig = build_settings(engine.reset_scene("City"));
    engine.frame(kFrame);
    for (auto _ : state) rig.settings->update();
    benchmark::DoNotOptimize(store.get_int("Distance"));
}
BENCHMARK(BM_GameSettingsUpdate)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
