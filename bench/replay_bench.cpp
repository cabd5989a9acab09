// What recording a drive costs: the recorder's work per frame (one fixed step's worth of input
// at 60 frames a second) against the same input fed with no recorder, in one run, and the bytes
// a second of driving takes. Two drives: the keyboard (a key change every few frames) and a
// finger on the steering wheel (a touch move every frame, the busiest case).
#include <benchmark/benchmark.h>

#include "core/Engine.h"
#include "input/Input.h"
#include "playback/Replays.h"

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

BENCHMARK(BM_KeyboardFrame_NotRecorded);
BENCHMARK(BM_KeyboardFrame_Recorded);
BENCHMARK(BM_TouchFrame_NotRecorded);
BENCHMARK(BM_TouchFrame_Recorded);

}  // namespace

BENCHMARK_MAIN();
