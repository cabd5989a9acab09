#pragma once
// Runs the engine's frames with the run's timing: a fixed frame time (headless, so runs repeat)
// or the time measured on the steady clock (windowed; the window system paces the frames).
// Every frame first checks for a quit request (SIGINT/SIGTERM, a closed window).
#include <chrono>
#include <optional>
#include <string>

#include "core/Engine.h"

namespace dl {

// What the last scene load cost in frames: from the first frame it was pending to the new
// scene's first frame, which is where merging, uploads and first starts land.
struct LoadFrames {
    std::string scene;
    bool failed = false;
    int frames = 0;
    double total_ms = 0;
    double longest_ms = 0;
    int longest_frame = -1;  // 0-based among `frames`; the last is the new scene's first frame
};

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
    // The last load that has settled (its new scene's first frame run), if any.
    const std::optional<LoadFrames>& last_load() const { return last_load_; }
    Engine& engine() const { return engine_; }

private:
    // Waits for the frame's turn (window runs) and returns the time since the last frame.
    float pace();
    // Runs the engine's frame, timing it while a scene load is under way.
    void timed_frame(float dt);
    void note_load_frame(double ms);
    Engine& engine_;
    double fixed_rate_;
    std::optional<std::chrono::steady_clock::time_point> last_frame_;
    long long frames_run_ = 0;
    std::optional<LoadFrames> load_;       // the load being timed
    bool load_settling_ = false;           // activated: one more frame to time
    std::optional<LoadFrames> last_load_;
};

}  // namespace dl
