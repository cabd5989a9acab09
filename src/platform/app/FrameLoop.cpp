#include "app/FrameLoop.h"

#include <cmath>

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
