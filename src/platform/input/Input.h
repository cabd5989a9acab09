#pragma once
// The input state of the run: keys, axes, mouse, touches, tilt and gamepads. Devices and the
// automation console feed it events at any time; the game reads a stable picture of one frame.
//
// Frame protocol (the frame loop calls exactly these, in this order, every frame):
//   begin_frame(unscaled_dt)   before anything reads input: events since the last frame become
//                              this frame's state; the axes and the tilt emulation advance.
//   begin_fixed_step()         before each fixed step's callbacks (zero or more per frame).
//   end_fixed_steps()          once, after the frame's last fixed step (also when none ran).
// key_down/key_up (and the button equivalents) read between begin_fixed_step and
// end_fixed_steps mean "since the previous fixed step": each press is seen by exactly one fixed
// step; a press in a frame that runs no fixed step waits for the next frame's first one, and in a
// frame with several steps only the first sees it. Read elsewhere they are true for one frame.
//
// Names: keys as SDL spells them ("W", "Space", "Left Shift", "F11"), gamepad buttons and axes
// as SDL's game controller strings ("a", "start", "leftx"), axes "Horizontal", "Vertical",
// "Mouse X", "Mouse Y", "Mouse ScrollWheel". All lookups ignore case. Reading an unknown name
// gives false/0 and logs the name once; feeding one is refused (returns false).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "input/ButtonState.h"
#include "input/DigitalAxis.h"
#include "input/InputEvent.h"
#include "input/Touch.h"
#include "input/TouchTracker.h"
#include "math/Math.h"

namespace dl {

// What a frame carries over from the frames before it besides the events fed to it: the eased
// axes, the emulated tilt and the keys held. A replay starts its drive from the recorded one.
struct InputCarry {
    float horizontal = 0;
    float vertical = 0;
    float tilt_x = 0;
    std::vector<std::string> held_keys;
};

class Input {
public:
    // The mouse reported among pointers() while its primary button is involved.
    static constexpr std::int64_t kMousePointerId = -1;
    // Gamepad stick values below this magnitude read 0; above it the range is stretched back to 1.
    static constexpr float kStickDeadZone = 0.15f;
    // Emulated tilt: x eases toward +-kTiltEmulationX at kTiltEmulationRate per second.
    static constexpr float kTiltEmulationX = 0.5f;
    static constexpr float kTiltEmulationRate = 2.0f;

    Input();

    void begin_frame(float unscaled_dt);
    void begin_fixed_step();
    void end_fixed_steps();

    // Keys.
    static bool is_key_name(std::string_view name);
    bool key(std::string_view name) const;
    bool key_down(std::string_view name) const;
    bool key_up(std::string_view name) const;
    bool press_key(std::string_view name);
    bool release_key(std::string_view name);
    // Down now, up at the start of the next frame: held for exactly one frame.
    bool tap_key(std::string_view name);
    // Lets go of every key and button and cancels every touch (window lost focus).
    void release_all();

    // Axes: "Horizontal" (A/D, Left/Right), "Vertical" (W/S, Up/Down) with gravity 3,
    // sensitivity 3 and snap, overridden by the gamepad left stick when it is pushed further;
    // "Mouse X"/"Mouse Y" (movement this frame in pixels x 0.1, y up positive);
    // "Mouse ScrollWheel" (wheel steps this frame x 0.1). axis_raw skips the smoothing.
    static bool is_axis_name(std::string_view name);
    float axis(std::string_view name) const;
    float axis_raw(std::string_view name) const;

    // Mouse. Buttons: 0 primary (left), 1 secondary (right), 2 middle.
    Vec2 mouse_position() const { return mouse_position_; }
    bool mouse_button(int button = 0) const;
    bool mouse_button_down(int button = 0) const;
    bool mouse_button_up(int button = 0) const;
    // Moves the pointer; the movement counts toward the mouse axes.
    void move_mouse(Vec2 position);
    // Same with the movement given separately (relative mouse mode moves without a position).
    void move_mouse(Vec2 position, Vec2 delta);
    void press_mouse_button(int button, Vec2 position);
    void release_mouse_button(int button, Vec2 position);
    void scroll_mouse(float steps);

    // Touches, in window pixels. Ended and Canceled touches show for one frame, then vanish.
    int touch_count() const { return static_cast<int>(touches_.touches().size()); }
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_.touches(); }
    void touch_down(std::int64_t id, float x, float y);
    void touch_move(std::int64_t id, float x, float y);
    void touch_up(std::int64_t id, float x, float y);
    void touch_cancel(std::int64_t id);
    // Touches plus the mouse as one more finger (id kMousePointerId) from the frame its primary
    // button goes down to the frame after it goes up, with the same phases.
    const std::vector<Touch>& pointers() const { return pointers_; }

    // Window size in the pixels touches and the mouse use; 1280 x 720 until set.
    Vec2 window_size() const { return window_size_; }
    void set_window_size(int width, int height);

    // Tilt, in g, like a phone held in landscape: x = sideways tilt (right edge down positive),
    // y and z the rest of gravity. With emulation on (the default, for machines without an
    // accelerometer) x eases toward +0.5 while Right or D is held and -0.5 while Left or A is,
    // back to 0 when released; the gamepad left stick x (x 0.5) wins when pushed further.
    Vec3 acceleration() const;
    void set_acceleration(Vec3 g);
    void set_tilt_emulation(bool on) { tilt_emulation_ = on; }
    bool tilt_emulation() const { return tilt_emulation_; }

    // Gamepads, by device id. Reads merge every connected pad: a button is held when held on any
    // pad, an axis reads the pad pushing it furthest. Sticks -1..1 (y down positive, as SDL),
    // triggers 0..1.
    static bool is_gamepad_button_name(std::string_view name);
    static bool is_gamepad_axis_name(std::string_view name);
    void add_gamepad(int id);
    void remove_gamepad(int id);
    int gamepad_count() const { return static_cast<int>(pads_.size()); }
    bool press_gamepad_button(int id, std::string_view name);
    bool release_gamepad_button(int id, std::string_view name);
    bool set_gamepad_axis(int id, std::string_view name, float value);
    bool gamepad_button(std::string_view name) const;
    bool gamepad_button_down(std::string_view name) const;
    bool gamepad_button_up(std::string_view name) const;
    float gamepad_axis(std::string_view name) const;

    InputCarry carry() const;
    // Lets go of everything, then holds the carried keys (held, not pressed this frame) and
    // puts the axes where they were.
    void restore_carry(const InputCarry& carry);

    // One observer of the events fed in (a replay recorder or player); nullptr for none.
    void set_observer(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }

private:
    struct Pad {
        int id = 0;
        std::vector<ButtonState> buttons;
        std::vector<float> live_axes;
        std::vector<float> axes;
    };
    static constexpr int kMouseButtons = 3;

    ButtonState* find_key(std::string_view name);
    const ButtonState* read_key(std::string_view name) const;
    bool held(std::string_view key_name) const;
    Pad& pad(int id);
    int read_pad_button(std::string_view name) const;
    void update_axes(float dt);
    template <class Fn> void for_each_button(Fn fn);

    bool in_fixed_step_ = false;
    // Key names match without regard to case, and are looked up every step by name: the hash and
    // comparison fold case on the fly so a lookup makes no string.
    struct KeyNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
    };
    struct KeyNameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    // Mutable: reading a valid key that was never pressed adds its (released) state once.
    mutable std::unordered_map<std::string, ButtonState, KeyNameHash, KeyNameEqual> keys_;
    std::vector<std::string> taps_to_release_;  // tapped before the current frame's latch
    std::vector<std::string> taps_new_;         // tapped since

    DigitalAxis horizontal_{3.0f, 3.0f, true};
    DigitalAxis vertical_{3.0f, 3.0f, true};
    Vec2 stick_;  // left stick after the dead zone, y up positive

    Vec2 mouse_position_;
    Vec2 mouse_motion_live_;
    Vec2 mouse_motion_;
    float scroll_live_ = 0;
    float scroll_ = 0;
    ButtonState mouse_buttons_[kMouseButtons];

    TouchTracker touches_;
    TouchTracker mouse_pointer_;
    std::vector<Touch> pointers_;
    Vec2 window_size_{1280, 720};

    bool tilt_emulation_ = true;
    float emulated_tilt_x_ = 0;
    Vec3 sensor_acceleration_{0, -1, 0};

    std::vector<Pad> pads_;

    // Sees every event fed from outside (not the releases the state makes itself).
    InputObserver* observer_ = nullptr;
    bool quiet_ = false;
    bool observe(InputEvent& e);
    class Quiet;
};

// The run's one input state.
Input& input();

}  // namespace dl
