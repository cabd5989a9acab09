#pragma once
// Runs the engine's frames with the run's timing: a fixed frame time (headless, so runs repeat)
// or the time measured on the steady clock (windowed; the window system paces the frames).
// Every frame first checks for a quit request (SIGINT/SIGTERM, a closed window).
#include <chrono>
#include <optional>

#include "core/Engine.h"

namespace dl {

class FrameLoop {
public:
    static constexpr double kHeadlessFramesPerSecond = 60;

    // A fixed rate > 0 gives every frame the length 1/rate; 0 measures them.
    FrameLoop(Engine& engine, double fixed_frames_per_second);

    // One frame; false, without running it, once a quit was requested (and false after a frame
    // during which one was).
    bool step();
    bool run_frames(long long count);
    // Seconds of unscaled time: round(seconds * rate) frames when the rate is fixed.
    bool run_seconds(double seconds);
    // Frames until the load is active or has failed.
    bool run_until_loaded(const SceneLoad& load);

    long long frames_run() const { return frames_run_; }
    Engine& engine() const { return engine_; }

private:
    // Waits for the frame's turn (window runs) and returns the time since the last frame.
    float pace();
    Engine& engine_;
    double fixed_rate_;
    std::optional<std::chrono::steady_clock::time_point> last_frame_;
    long long frames_run_ = 0;
};

}  // namespace dl
