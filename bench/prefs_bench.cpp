// Cost of the preference store's per-frame operations, of one commit to the file, and of opening
// the file at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "prefs/PreferenceStore.h"

namespace {

// Longer than the small-string buffer, so an allocating lookup would show.
constexpr std::string_view long_key = "ModificationSelected Paint Colour 12";

dl::PreferenceStore& filled_store() {
    static dl::PreferenceStore* const store = [] {
        auto* s = new dl::PreferenceStore;
        for (int i = 0; i < 300; ++i) s->set_int("Owned " + std::to_string(i), i & 1);
        return s;
    }();
    return *store;
}

void BM_GetIntCached(benchmark::State& state) {
    auto& store = filled_store();
    store.set_int(long_key, 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.get_int(long_key));
}
BENCHMARK(BM_GetIntCached);

void BM_GetFloatCached(benchmark::State& state) {
    auto& store = filled_store();
    store.set_float("UpDowning 0", -0.096f);
    for (auto _ : state) benchmark::DoNotOptimize(store.get_float("UpDowning 0"));
}
BENCHMARK(BM_GetFloatCached);

void BM_GetIntMissing(benchmark::State& state) {
    auto& store = filled_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_int("Never Written Key With A Long Name"));
}
BENCHMARK(BM_GetIntMissing);

void BM_SetIntSameValue(benchmark::State& state) {
    auto& store = filled_store();
    store.set_int(long_key, 5);
    for (auto _ : state) store.set_int(long_key, 5);
}
BENCHMARK(BM_SetIntSameValue);

void BM_SetFloatChangingValue(benchmark::State& state) {
    auto& store = filled_store();
    float value = 0;
    for (auto _ : state) {
        value += 1.0f;
        store.set_float("Music", value);
    }
}
BENCHMARK(BM_SetFloatChangingValue);

// Not a per-frame cost: at most twice a second, so it only has to stay well under a frame.
void BM_CommitTenKeys(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dl-prefs-bench-" + std::to_string(getpid()));
    {
        dl::PreferenceStore store;
        if (!store.open(dir)) {
            state.SkipWithError("the store could not be opened");
            return;
        }
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int k = 0; k < 10; ++k) store.set_int("Key " + std::to_string(k), round);
            store.flush();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CommitTenKeys)->Unit(benchmark::kMicrosecond);

// Start-up: opening a store of 300 keys, which checks its layout, loads it and proves with one
// small commit that it can be written.
void BM_OpenStoreOf300Keys(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dl-prefs-bench-open-" + std::to_string(getpid()));
    {
        dl::PreferenceStore seed;
        if (!seed.open(dir)) {
            state.SkipWithError("the store could not be opened");
            return;
        }
        for (int i = 0; i < 300; ++i) seed.set_int("Owned " + std::to_string(i), i & 1);
    }
    for (auto _ : state) {
        dl::PreferenceStore store;
        if (!store.open(dir)) {
            state.SkipWithError("the store could not be opened");
            break;
        }
        benchmark::DoNotOptimize(store.get_int("Owned 7"));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_OpenStoreOf300Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
