#include "app/FrameLoop.h"

#include <cmath>
#include <thread>

#include "core/FrameSchedule.h"
#include "core/Log.h"
#include "services/Quit.h"

namespace dl {

FrameLoop::FrameLoop(Engine& engine, double fixed_frames_per_second)
    : engine_(engine), fixed_rate_(fixed_frames_per_second > 0 ? fixed_frames_per_second : 0) {}

bool FrameLoop::step() {
    if (quit_requested()) return false;
    const FramePlan plan = frame_schedule() ? frame_schedule()() : FramePlan{};
    float dt = 0;
    if (plan.kind == FramePlan::Kind::Hold) {
        pace();
        engine_.redraw();
        ++frames_run_;
        return !quit_requested();
    }
    if (plan.kind == FramePlan::Kind::Given) {
        if (fixed_rate_ <= 0) pace();
        // Several frames in one turn (a replay at more than normal speed, or seeking).
        for (FramePlan p = plan;;) {
            engine_.set_drawing(p.draw);
            timed_frame(p.dt);
            engine_.set_drawing(true);
            if (!p.again || quit_requested() || !frame_schedule()) break;
            p = frame_schedule()();
            if (p.kind != FramePlan::Kind::Given) break;
        }
        ++frames_run_;
        return !quit_requested();
    } else if (fixed_rate_ > 0) {
        dt = static_cast<float>(1.0 / fixed_rate_);
    } else {
        dt = pace();
        // Kept to 0.1 ms, which a replay stores in a byte or two.
        dt = static_cast<float>(std::nearbyint(static_cast<double>(dt) * 10000.0)) / 10000.0f;
    }
    timed_frame(dt);
    ++frames_run_;
    return !quit_requested();
}

void FrameLoop::timed_frame(float dt) {
    const std::shared_ptr<SceneLoad> before = engine_.pending_load();
    const bool settling = load_settling_;
    const auto start = std::chrono::steady_clock::now();
    engine_.frame(dt);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::shared_ptr<SceneLoad> after = engine_.pending_load();
    // The frame that asks for a load still belongs to the old scene: a load is timed from the
    // first frame that starts with it pending to the first frame of its new scene.
    if (before || settling) {
        if (!load_) load_ = LoadFrames{before ? before->scene_name : std::string()};
        if (before && after && after != before) {
            load_ = LoadFrames{after->scene_name};   // replaced: the new load is timed from here
            return;
        }
        note_load_frame(ms);
        load_settling_ = before && !after && !before->failed;
        if (before && !after) load_->failed = before->failed;
        if (load_settling_ || (before && after)) return;
        log_debug("scene load: " + load_->scene + (load_->failed ? " failed" : "") + " over " + std::to_string(load_->frames) +
                  " frames, " + std::to_string(std::llround(load_->total_ms)) + " ms of frames, longest frame " +
                  std::to_string(std::llround(load_->longest_ms)) + " ms (frame " + std::to_string(load_->longest_frame + 1) + ")");
        last_load_ = std::move(load_);
        load_.reset();
    }
    if (after && !load_) load_ = LoadFrames{after->scene_name};
}

void FrameLoop::note_load_frame(double ms) {
    if (ms > load_->longest_ms) {
        load_->longest_ms = ms;
        load_->longest_frame = load_->frames;
    }
    load_->total_ms += ms;
    ++load_->frames;
}

float FrameLoop::pace() {
    if (fixed_rate_ > 0) return static_cast<float>(1.0 / fixed_rate_);
    // A frame that came sooner than the target rate allows waits for its turn.
    if (const int rate = engine_.target_frame_rate(); rate > 0 && last_frame_) {
        const auto due = *last_frame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(1.0 / rate));
        std::this_thread::sleep_until(due);
    }
    const auto now = std::chrono::steady_clock::now();
    // The first frame has nothing to measure against.
    const float dt = last_frame_ ? std::chrono::duration<float>(now - *last_frame_).count() : static_cast<float>(1.0 / kHeadlessFramesPerSecond);
    last_frame_ = now;
    return dt;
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
