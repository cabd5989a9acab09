#pragma once
// One on/off control (a key, a mouse button, a gamepad button) seen through the frame protocol.
// Feeds change the live state at any time; latch() takes the frame's view of it, and the fixed
// step view hands each edge to exactly one fixed step, however many steps a frame runs.

namespace dl {

class ButtonState {
public:
    void press() {
        if (live_) return;
        live_ = true;
        pressed_since_latch_ = true;
    }
    void release() {
        if (!live_) return;
        live_ = false;
        released_since_latch_ = true;
    }

    // Start of a frame: events since the previous latch become this frame's edges, and are
    // queued for the next fixed step (joining any edge no fixed step has seen yet).
    void latch() {
        held_ = live_;
        frame_down_ = pressed_since_latch_;
        frame_up_ = released_since_latch_;
        fixed_down_pending_ = fixed_down_pending_ || frame_down_;
        fixed_up_pending_ = fixed_up_pending_ || frame_up_;
        pressed_since_latch_ = released_since_latch_ = false;
    }
    void begin_fixed_step() {
        fixed_down_ = fixed_down_pending_;
        fixed_up_ = fixed_up_pending_;
        fixed_down_pending_ = fixed_up_pending_ = false;
    }
    void end_fixed_steps() { fixed_down_ = fixed_up_ = false; }

    bool held() const { return held_; }
    bool down(bool in_fixed_step) const { return in_fixed_step ? fixed_down_ : frame_down_; }
    bool up(bool in_fixed_step) const { return in_fixed_step ? fixed_up_ : frame_up_; }
    bool live() const { return live_; }

private:
    bool live_ = false;
    bool held_ = false;
    bool pressed_since_latch_ = false;
    bool released_since_latch_ = false;
    bool frame_down_ = false;
    bool frame_up_ = false;
    bool fixed_down_pending_ = false;
    bool fixed_up_pending_ = false;
    bool fixed_down_ = false;
    bool fixed_up_ = false;
};

}  // namespace dl
