#include "app/FrameLoop.h"

#include <cmath>
#include <thread>

#include "services/Quit.h"

namespace dl {

FrameLoop::FrameLoop(Engine& engine, double fixed_frames_per_second)
    : engine_(engine), fixed_rate_(fixed_frames_per_second > 0 ? fixed_frames_per_second : 0) {}

bool FrameLoop::step() {
    if (quit_requested()) return false;
    float dt = 0;
    if (fixed_rate_ > 0) {
        dt = static_cast<float>(1.0 / fixed_rate_);
    } else {
        // A frame that came sooner than the target rate allows waits for its turn.
        if (const int rate = engine_.target_frame_rate(); rate > 0 && last_frame_) {
            const auto due = *last_frame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(1.0 / rate));
            std::this_thread::sleep_until(due);
        }
        const auto now = std::chrono::steady_clock::now();
        // The first frame has nothing to measure against.
        dt = last_frame_ ? std::chrono::duration<float>(now - *last_frame_).count() : static_cast<float>(1.0 / kHeadlessFramesPerSecond);
        last_frame_ = now;
    }
    engine_.frame(dt);
    ++frames_run_;
    return !quit_requested();
}

bool FrameLoop::run_frames(long long count) {
    for (long long i = 0; i < count; ++i)
        if (!step()) return false;
    return true;
}

bool FrameLoop::run_seconds(double seconds) {
    if (fixed_rate_ > 0) return run_frames(std::llround(seconds * fixed_rate_));
    const double until = engine_.time().unscaled_time + seconds;
    while (engine_.time().unscaled_time < until)
        if (!step()) return false;
    return true;
}

bool FrameLoop::run_until_loaded(const SceneLoad& load) {
    while (!load.done && !load.failed)
        if (!step()) return false;
    return true;
}

}  // namespace dl
