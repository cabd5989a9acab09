// Loading a scene of 5,000 objects from JSON: total time, and the longest slice a frame spends on
// it (the loading screen keeps drawing between slices). Also a chain of objects each the child of
// the one before, 1,000 to 8,000 deep: its time should grow with the count of objects, not faster.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/Registry.h"

namespace {

class BenchPart : public dl::Behaviour {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    dl::Vec3 offset;
    dl::Ref<dl::Transform> target;
    void awake() override { count += 1; }
};

class BenchTag : public dl::Behaviour {
public:
    bool on = false;
    dl::Color tint;
};

}  // namespace

DL_COMPONENT(BenchPart) {
    t.field("speed", &BenchPart::speed);
    t.field("count", &BenchPart::count);
    t.field("label", &BenchPart::label);
    t.field("offset", &BenchPart::offset);
    t.field("target", &BenchPart::target);
}
DL_COMPONENT(BenchTag) {
    t.field("on", &BenchTag::on);
    t.field("tint", &BenchTag::tint);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGroups = 500;
constexpr int kPerGroup = 10;  // a root and nine children: 5,000 objects

// A temporary folder, removed when the program ends.
struct TempFolder {
    fs::path base;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "dl-content-bench-XXXXXX").string();
        base = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

// 500 groups of a root and nine children, three components on each object.
const fs::path& scene_folder() {
    static TempFolder folder;
    static const fs::path root = [] {
        const fs::path& base = folder.base;
        fs::create_directories(base / "content/scenes");
        std::ofstream out(base / "content/scenes/Big.json");
        out << "{\"objects\": [\n";
        for (int g = 0; g < kGroups; ++g) {
            out << (g ? ",\n" : "") << "{\"name\": \"Group" << g << "\", \"position\": [" << g << ", 0, 0], \"children\": [";
            for (int c = 1; c < kPerGroup; ++c) {
                out << (c > 1 ? ", " : "") << "{\"name\": \"Part" << c << "\", \"rotation\": [0, " << c * 10
                    << ", 0], \"components\": [{\"type\": \"BenchPart\", \"speed\": 1.5, \"count\": " << c
                    << ", \"label\": \"part\", \"offset\": [1, 2, 3], \"target\": \"/Group" << (g + 1) % kGroups
                    << "/Part1\"}, {\"type\": \"BenchTag\", \"on\": true, \"tint\": \"#336699\"}, {\"type\": \"BenchTag\"}]}";
            }
            out << "], \"components\": [{\"type\": \"BenchPart\", \"label\": \"root\"}, {\"type\": \"BenchTag\"}, {\"type\": \"BenchTag\"}]}";
        }
        out << "\n]}\n";
        return base / "content";
    }();
    return root;
}

// One chain of `depth` objects, each the only child of the one before.
const fs::path& chain_folder(int depth) {
    static TempFolder folder;
    const fs::path root = folder.base / ("chain" + std::to_string(depth)) / "content";
    if (!fs::exists(root / "scenes/Chain.json")) {
        fs::create_directories(root / "scenes");
        std::ofstream out(root / "scenes/Chain.json");
        out << "{\"objects\": [";
        for (int i = 0; i < depth; ++i) out << "{\"name\": \"N" << i << "\", \"components\": [{\"type\": \"BenchTag\"}], \"children\": [";
        out << "{\"name\": \"Leaf\"}";
        for (int i = 0; i < depth; ++i) out << "]}";
        out << "]}\n";
    }
    static std::map<int, fs::path> roots;
    return roots.emplace(depth, root).first->second;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Through the engine's frames, as the game loads: the last frame also activates the scene.
void BM_LoadSceneThroughFrames(benchmark::State& state) {
    dl::ContentLibrary library(scene_folder());
    double longest = 0, total = 0, frames = 0;
    for (auto _ : state) {
        dl::Engine engine;
        engine.set_content(&library);
        const auto start = Clock::now();
        auto load = engine.load_scene_async("Big");
        int n = 0;
        while (!load->done && !load->failed) {
            const auto f0 = Clock::now();
            engine.frame(1 / 60.f);
            longest = std::max(longest, ms(Clock::now() - f0));
            ++n;
        }
        total += ms(Clock::now() - start);
        frames += n;
        if (load->failed || engine.scene().object_count() != kGroups * kPerGroup) state.SkipWithError(load->error.c_str());
        state.PauseTiming();
        engine.reset_scene();
        state.ResumeTiming();
    }
    state.counters["total_ms"] = total / static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadSceneThroughFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The builder alone with the engine's 4 ms slice: the longest slice of object building.
void BM_BuildSlices(benchmark::State& state) {
    dl::ContentLibrary library(scene_folder());
    double longest = 0, total = 0, slices = 0;
    for (auto _ : state) {
        dl::Engine engine;
        dl::Scene staging(engine, "Big");
        const auto start = Clock::now();
        auto builder = library.begin_scene("Big");
        int n = 0;
        for (bool done = false; !done;) {
            const auto s0 = Clock::now();
            done = builder->step(staging, 0.004);
            longest = std::max(longest, ms(Clock::now() - s0));
            ++n;
        }
        total += ms(Clock::now() - start);
        slices += n;
    }
    state.counters["total_ms"] = total / static_cast<double>(state.iterations());
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = slices / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildSlices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The deep chain through the engine's frames, parse to activation.
void BM_LoadDeepChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    dl::ContentLibrary library(chain_folder(depth));
    for (auto _ : state) {
        dl::Engine engine;
        engine.set_content(&library);
        engine.set_blocking_loads(true);
        auto load = engine.load_scene_async("Chain");
        while (!load->done && !load->failed) engine.frame(1 / 60.f);
        if (load->failed || engine.scene().object_count() != static_cast<std::size_t>(depth) + 1) state.SkipWithError(load->error.c_str());
        state.PauseTiming();
        engine.reset_scene();
        state.ResumeTiming();
    }
    state.SetComplexityN(depth);
}
BENCHMARK(BM_LoadDeepChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
