// What recording a drive costs: the recorder's work per frame (one fixed step's worth of input
// at 60 frames a second) against the same input fed with no recorder, in one run, and the bytes
// a second of driving takes. Two drives: the keyboard (a key change every few frames) and a
// finger on the steering wheel (a touch move every frame, the busiest case). The finger's tape
// is also written in both layouts side by side (the first, 1/16 pixel and every event spelled
// out, and the one recorded now), and the kept last two minutes the pause menu's REPLAY shows
// report the memory they hold and what a sample costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/Engine.h"
#include "input/Input.h"
#include "playback/InputTape.h"
#include "playback/Replays.h"
#include "replay/PoseRing.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

// One frame of driving input: keys pressed and let go in a pattern, or a finger moving.
void feed_frame(int frame, bool touch) {
    dl::Input& in = dl::input();
    if (touch) {
        if (frame % 600 == 0) in.touch_down(1, 200, 560);
        in.touch_move(1, 200.0f + static_cast<float>(frame % 97), 560.0f - static_cast<float>(frame % 13) * 0.37f);
        return;
    }
    switch (frame % 45) {
        case 0: in.press_key("W"); break;
        case 10: in.press_key(frame % 90 ? "A" : "D"); break;
        case 25: in.release_key(frame % 90 ? "A" : "D"); break;
        case 30: in.press_key("Space"); break;
        case 36: in.release_key("Space"); break;
        default: break;
    }
}

void run(benchmark::State& state, bool record, bool touch) {
    dl::Engine engine;
    dl::playback::Replays replays(engine);
    // Recording starts as a map becomes active.
    replays.scene_activating(engine.scene());
    if (!record) dl::input().set_observer(nullptr);
    int frame = 0;
    int since_start = 0;
    for (auto _ : state) {
        // A visit records at most half an hour; start a new one well before, untimed.
        if (++since_start == 100000) {
            state.PauseTiming();
            replays.scene_activating(engine.scene());
            since_start = 1;
            state.ResumeTiming();
        }
        feed_frame(frame++, touch);
        replays.begin_frame(kFrame);
        dl::input().begin_frame(kFrame);
    }
    if (record) {
        state.counters["bytes_per_second"] =
            benchmark::Counter(static_cast<double>(replays.recorded_bytes()) / (static_cast<double>(since_start) * kFrame));
    }
    dl::input().release_all();
}

void BM_KeyboardFrame_NotRecorded(benchmark::State& s) { run(s, false, false); }
void BM_KeyboardFrame_Recorded(benchmark::State& s) { run(s, true, false); }
void BM_TouchFrame_NotRecorded(benchmark::State& s) { run(s, false, true); }
void BM_TouchFrame_Recorded(benchmark::State& s) { run(s, true, true); }

// The finger of feed_frame, straight onto a tape of the given layout.
void BM_TouchTape(benchmark::State& state) {
    const auto layout = static_cast<std::uint32_t>(state.range(0));
    dl::playback::TapeWriter tape(layout);
    int frame = 0;
    int since_start = 0;
    for (auto _ : state) {
        if (++since_start == 100000) {
            state.PauseTiming();
            tape = dl::playback::TapeWriter(layout);
            since_start = 1;
            state.ResumeTiming();
        }
        dl::InputEvent e;
        e.kind = frame % 600 == 0 ? dl::InputEventKind::TouchDown : dl::InputEventKind::TouchMove;
        e.id = 1;
        e.position = {200.0f + static_cast<float>(frame % 97), 560.0f - static_cast<float>(frame % 13) * 0.37f};
        ++frame;
        dl::playback::round_event(e, layout);
        tape.add_event(e);
        tape.end_frame(kFrame);
    }
    state.counters["bytes_per_second"] =
        benchmark::Counter(static_cast<double>(tape.size_bytes()) / (static_cast<double>(since_start) * kFrame));
}

// Two minutes of the City's moving parts kept for the viewer: the car, its body's lean, its four
// wheels and its steering wheel, 25 traffic cars and the police, thirty samples a second. Each
// iteration is one sample.
void BM_KeptMinutes_Sample(benchmark::State& state) {
    constexpr std::size_t kParts = 33;
    PoseRing ring(kParts, 120, 1 / 30.0);
    std::vector<TrackedPose> poses(kParts);
    double t = 0;
    for (auto _ : state) {
        t += 1 / 30.0;
        for (std::size_t i = 0; i < kParts; ++i)
            poses[i] = {{static_cast<float>(t) + static_cast<float>(i), 0.5f, -static_cast<float>(t)},
                        dl::Quat{0, std::sin(static_cast<float>(t)), 0, std::cos(static_cast<float>(t))}};
        ring.add(t, poses);
        benchmark::DoNotOptimize(ring.newest());
    }
    state.counters["kept_seconds"] = benchmark::Counter(ring.newest() - ring.oldest());
    state.counters["memory_bytes"] = benchmark::Counter(static_cast<double>(ring.memory_bytes()));
}

// What the viewer pays a drawn frame to put the parts where they were.
void BM_KeptMinutes_Show(benchmark::State& state) {
    constexpr std::size_t kParts = 33;
    PoseRing ring(kParts, 120, 1 / 30.0);
    std::vector<TrackedPose> poses(kParts);
    for (int k = 0; k < 3600; ++k) ring.add(k / 30.0, poses);
    double t = 0;
    for (auto _ : state) {
        t = std::fmod(t + 1 / 60.0, 120.0);
        ring.poses_at(t, poses);
        benchmark::DoNotOptimize(poses.data());
    }
}

BENCHMARK(BM_TouchTape)->ArgName("layout")->Arg(1)->Arg(2);
BENCHMARK(BM_KeptMinutes_Sample);
BENCHMARK(BM_KeptMinutes_Show);
BENCHMARK(BM_KeyboardFrame_NotRecorded);
BENCHMARK(BM_KeyboardFrame_Recorded);
BENCHMARK(BM_TouchFrame_NotRecorded);
BENCHMARK(BM_TouchFrame_Recorded);

}  // namespace

BENCHMARK_MAIN();
