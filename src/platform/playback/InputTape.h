#pragma once
// The driver's input as a replay keeps it: for every frame its real length and the input events
// fed before it, packed small (a frame of the same length with no events costs nothing beyond a
// shared byte; frame lengths are kept to 0.1 ms or exactly).
//
// Two layouts. The first kept touch and mouse positions to 1/16 pixel, each event spelled out.
// The second keeps them to the whole pixel, which is what the touch controls tell apart, and a
// frame whose only event moves the finger that moved last costs one byte when the step is a
// pixel or two and the frame as long as the one before, two when not: a steering finger takes
// about 60 bytes a second instead of 370. Recording writes the second; both replay.
//
// The recorder rounds each event as it is fed (round_event), so the live run already used the
// values the tape gives back and a replay is the same run.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "input/InputEvent.h"

namespace dl::playback {

inline constexpr std::uint32_t kFirstTapeLayout = 1;
inline constexpr std::uint32_t kTapeLayout = 2;

// Rounds the event's numbers in place to what a tape of that layout stores exactly.
void round_event(InputEvent& event, std::uint32_t layout = kTapeLayout);

class TapeWriter {
public:
    explicit TapeWriter(std::uint32_t layout = kTapeLayout) : layout_(layout) {}
    void add_event(const InputEvent& event);
    // Closes the frame of this length with the events added since the last one.
    void end_frame(float dt);
    std::uint64_t frames() const { return frames_; }
    // The packed frames, complete up to the last end_frame (a run of quiet frames still open
    // is written out first).
    const std::vector<std::uint8_t>& bytes();
    std::size_t size_bytes() const { return bytes_.size() + 1; }

private:
    void flush_run();
    std::uint32_t layout_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> pending_;  // events of the open frame
    int pending_count_ = 0;
    std::map<std::string, std::uint64_t, std::less<>> names_;
    // The last position of each pointer (touch ids, and the mouse as kMouse): positions are
    // written as the step from there, a byte or two for a moving finger.
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> last_at_;
    // The finger that moved last, and the step of the open frame's one move of it (second layout).
    std::optional<std::int64_t> last_finger_;
    std::optional<std::pair<std::int64_t, std::int64_t>> pending_step_;
    float last_dt_ = 0;
    bool has_last_ = false;
    int run_ = 0;  // quiet frames of the last length not yet written
    std::uint64_t frames_ = 0;
};

struct TapeFrame {
    float dt = 0;
    std::vector<InputEvent> events;  // names point into the reader, valid while it lives
};

class TapeReader {
public:
    TapeReader(const std::uint8_t* data, std::size_t size, std::uint32_t layout = kTapeLayout);
    // The next frame; false at the end or when the bytes are damaged (then error() says so).
    bool next(TapeFrame& frame);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool read_event(InputEvent& e);
    bool finger_step(std::int64_t dx, std::int64_t dy, InputEvent& e);
    std::uint32_t layout_;
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::deque<std::string> names_;  // a deque keeps the views into it valid
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> last_at_;
    std::optional<std::int64_t> last_finger_;
    float last_dt_ = 0;
    int run_left_ = 0;
    std::string error_;
};

}  // namespace dl::playback
