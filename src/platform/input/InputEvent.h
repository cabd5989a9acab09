#pragma once
// One event fed to the input state, as an observer sees it (a recorder, a replay). The observer
// runs before the event takes effect and may round its numbers to what it can store exactly, so
// the live run and its replay see the same values; it may also hold the event back (a replay
// keeps the player's own keys out of the recorded drive).
#include <cstdint>
#include <string_view>

#include "math/Math.h"

namespace dl {

enum class InputEventKind : std::uint8_t {
    KeyPress, KeyRelease, KeyTap, ReleaseAll,
    MouseMove, MouseButtonDown, MouseButtonUp, MouseScroll,
    TouchDown, TouchMove, TouchUp, TouchCancel,
    Acceleration,
    GamepadAdd, GamepadRemove, GamepadButtonDown, GamepadButtonUp, GamepadAxis,
};
inline constexpr int kInputEventKinds = static_cast<int>(InputEventKind::GamepadAxis) + 1;

struct InputEvent {
    InputEventKind kind = InputEventKind::KeyPress;
    std::string_view name;   // key, gamepad button or axis name
    std::int64_t id = 0;     // touch id, gamepad id, mouse button
    Vec2 position;           // touch or mouse position, window pixels
    Vec2 delta;              // mouse movement
    Vec3 acceleration;
    float value = 0;         // scroll steps, gamepad axis value
};

class InputObserver {
public:
    virtual ~InputObserver() = default;
    // False holds the event back: the input state does not change.
    virtual bool input_event(InputEvent& event) = 0;
};

}  // namespace dl
