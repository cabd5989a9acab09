#pragma once
// Who decides how long the next frame is. Normally the frame loop does (a fixed time headless,
// the measured time in a window); while a replay plays, the recorded lengths are used, and a
// paused replay holds: the window is only drawn again, nothing of the game runs.
#include <functional>
#include <utility>

namespace dl {

struct FramePlan {
    enum class Kind { Measured, Given, Hold };
    Kind kind = Kind::Measured;
    float dt = 0;       // for Given
    bool draw = true;   // false: the frame runs without being drawn (fast-forward)
    bool again = false; // ask once more before the loop's next turn (several frames at once)
};

using FrameSchedule = std::function<FramePlan()>;

inline FrameSchedule& frame_schedule() {
    static FrameSchedule schedule;
    return schedule;
}

inline FrameSchedule set_frame_schedule(FrameSchedule s) { return std::exchange(frame_schedule(), std::move(s)); }

}  // namespace dl
