/*
 * Turns each SDL event into at most one call on the Input it refers to, converting names, button
 * numbers and units on the way; events that do not apply are dropped without a trace. Controllers
 * and the accelerometer are opened here and closed in the destructor, so SDL must still be running
 * at that point. A controller enters the map through its added event and is known by its instance
 * id from then on. Sensor readings count only after open_accelerometer has succeeded.
 */
#include "input/SdlInputSource.h"

#include <algorithm>
#include <string>

#include "core/Log.h"

namespace dl {
namespace {

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game counts 0 left, 1 right, 2 middle.
int game_mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // Side buttons have no number in the game; handle_event drops the event on a negative
        // result.
        default: return -1;
    }
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1, which
// the clamp brings back.
float controller_axis_value(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Held upright in landscape at rest, the sensor reads about (9.8, 0, 0), which becomes (0, -1, 0):
// gravity straight down the screen. Lowering the right edge makes the device's y reading positive,
// and so the tilt's x.
Vec3 landscape_tilt_from_accelerometer(float x, float y, float z) {
    // The device's up now points to the screen's left and its right to the screen's top; the
    // sensor reports the push against gravity, so the felt gravity is the negated reading.
    return Vec3{y, -x, -z} / SDL_STANDARD_GRAVITY;
}

SdlInputSource::~SdlInputSource() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (accelerometer_ != nullptr) SDL_SensorClose(accelerometer_);
}

void SdlInputSource::open_accelerometer() {
    if (accelerometer_ != nullptr) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_ == nullptr) {
            log_line(std::string("input: cannot open the accelerometer: ") + SDL_GetError());
            // One sensor that fails to open does not end the search; a later accelerometer may
            // still work.
            continue;
        }
        // Reached only with an open sensor, so a failed search leaves the emulation as it was.
        input_.set_tilt_emulation(false);
        return;
    }
}

void SdlInputSource::add_controller(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) {
        log_line("input: cannot open game controller " + std::to_string(device_index) + ": " + SDL_GetError());
        return;
    }
    // The added event carries a device index, which can change as pads come and go. The instance
    // id stays with the pad while it is connected and is what the removed, button and axis events
    // carry, so both the map and the Input use it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.contains(id)) {
        // SDL counts opens of the same controller, so this close only undoes the extra open above;
        // the handle in the map stays valid.
        SDL_GameControllerClose(controller);  // already open; SDL sends added for known pads at start
        return;
    }
    controllers_[id] = controller;
    input_.add_gamepad(id);
}

// Takes an instance id, not a device index. A pad that never opened has no map entry, yet the
// Input is still told.
void SdlInputSource::remove_controller(SDL_JoystickID id) {
    if (auto it = controllers_.find(id); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    input_.remove_gamepad(id);
}

void SdlInputSource::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key arrives as further key-down events with repeat set; passing them on would
            // feed presses with no release between them.
            if (e.key.repeat != 0) return;
            // The name comes from the key code, so it follows the active keyboard layout rather
            // than the key's physical place.
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (name == nullptr || name[0] == '\0') return;
            if (e.type == SDL_KEYDOWN) {
                input_.press_key(name);
            } else {
                input_.release_key(name);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input_.move_mouse({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                              {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = game_mouse_button(e.button.button);
            if (button < 0) return;
            Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input_.press_mouse_button(button, at);
            } else {
                input_.release_mouse_button(button, at);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The precise value keeps fractions of a step from smooth wheels and touchpads.
            float steps = e.wheel.preciseY;
            // With flipped (natural) scrolling SDL reports the opposite sign; negating it gives
            // the same direction on every setup.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            input_.scroll_mouse(steps);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Finger positions come as fractions of the window, so 0.5 across a window 1280 wide
            // becomes 640. The result depends on the size last given to set_window_size.
            Vec2 size = input_.window_size();
            float x = e.tfinger.x * size.x;
            float y = e.tfinger.y * size.y;
            if (e.type == SDL_FINGERDOWN) {
                input_.touch_down(e.tfinger.fingerId, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                input_.touch_move(e.tfinger.fingerId, x, y);
            } else {
                input_.touch_up(e.tfinger.fingerId, x, y);
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            add_controller(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove_controller(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name == nullptr) return;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                input_.press_gamepad_button(e.cbutton.which, name);
            } else {
                input_.release_gamepad_button(e.cbutton.which, name);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (name == nullptr) return;
            input_.set_gamepad_axis(e.caxis.which, name, controller_axis_value(e.caxis.value));
            return;
        }
        case SDL_SENSORUPDATE:
            // The null test must come first, as there is no sensor to ask for an id. The id test
            // keeps readings of other sensors, such as a gyroscope, out of the tilt.
            if (accelerometer_ == nullptr || e.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) return;
            input_.set_acceleration(landscape_tilt_from_accelerometer(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]));
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases made while another window has the focus may not arrive here, and a key
                // would then stay held.
                input_.release_all();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input_.set_window_size(e.window.data1, e.window.data2);
            }
            return;
        default:
            return;
    }
}

}  // namespace dl
