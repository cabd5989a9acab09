#pragma once
// Turns down/move/up events of pointers into per-frame touches with phases. A pointer that goes
// down and up between two frames is still reported: Began in one frame, Ended in the next.
// Ended and Canceled touches are reported for one frame and then dropped.
#include <cstdint>
#include <vector>

#include "input/Touch.h"

namespace dl {

class TouchTracker {
public:
    void down(std::int64_t id, Vec2 position);
    void move(std::int64_t id, Vec2 position);
    void up(std::int64_t id, Vec2 position);
    void cancel(std::int64_t id);
    // Ends every pointer at once (focus lost, device gone).
    void cancel_all();

    // Start of a frame: builds this frame's touches from the events since the last latch.
    void latch();
    const std::vector<Touch>& touches() const { return touches_; }

private:
    struct Pointer {
        std::int64_t id = 0;
        Vec2 position;
        Vec2 frame_start;  // position at the previous latch
        bool began = false;          // down not yet reported
        bool ended = false;          // up or cancel received
        bool canceled = false;
        bool end_reported = false;   // Ended/Canceled shown; drop at the next latch
    };
    Pointer* find_live(std::int64_t id);

    std::vector<Pointer> pointers_;
    std::vector<Touch> touches_;
};

}  // namespace dl
