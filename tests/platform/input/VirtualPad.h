#pragma once
// A gamepad made in software through SDL's virtual joystick driver, so a test goes the whole way
// a real pad's events go: SDL's device events, its game controller mapping, SdlInputSource,
// Input. The pad has the fifteen standard buttons and the six axes in SDL's game controller
// order; SDL maps a virtual pad of that kind as a game controller by itself.
//
// SdlJoysticks starts only SDL's joystick and game controller subsystems (no display needed).
// pump() hands every waiting SDL event to a source, as the window's frame does.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "input/SdlInputSource.h"

namespace dl::test {

class SdlJoysticks {
public:
    SdlJoysticks() {
        // Only the pads a test makes: no scanning for real devices through udev or HID.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
        if (!started_) error_ = SDL_GetError();
    }
    ~SdlJoysticks() {
        if (!started_) return;
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        if (SDL_WasInit(0) == 0) SDL_Quit();  // frees what SDL keeps besides its subsystems
    }
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;

    bool started() const { return started_; }
    const std::string& error() const { return error_; }

private:
    bool started_ = false;
    std::string error_;
};

// Every event SDL has waiting, through the source.
inline int pump(SdlInputSource& source) {
    SDL_Event e;
    int n = 0;
    while (SDL_PollEvent(&e)) {
        source.handle_event(e);
        ++n;
    }
    return n;
}

class VirtualPad {
public:
    static constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    static constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;

    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = kAxes;
        desc.nbuttons = kButtons;
        desc.name = "Driftline test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            error_ = std::string("attaching a virtual pad: ") + SDL_GetError();
            return;
        }
        // Values are set through a joystick handle of the pad's own.
        joystick_ = SDL_JoystickOpen(index);
        if (joystick_ == nullptr) {
            error_ = std::string("opening the virtual pad: ") + SDL_GetError();
            SDL_JoystickDetachVirtual(index);
            return;
        }
        id_ = SDL_JoystickInstanceID(joystick_);
        // Triggers rest at the bottom of the joystick range, which the mapping reads as 0.
        set_trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad() {
        unplug();
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return joystick_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_JoystickID id() const { return id_; }
    bool plugged() const { return device_index() >= 0; }

    // A stick, -1..1 (y down positive, as SDL reports it).
    void set_stick(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, raw(std::clamp(value, -1.0f, 1.0f)));
    }
    // A trigger, 0 (released) .. 1 (pulled all the way).
    void set_trigger(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, raw(std::clamp(value, 0.0f, 1.0f) * 2 - 1));
    }
    void set_raw_axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void set_button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }

    // Pulls the pad out, as a cable coming loose; the handle stays until the pad goes away.
    void unplug() {
        const int index = device_index();
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }

    // Where SDL lists the pad now (its list shifts as pads come and go); -1 once it is out.
    int device_index() const {
        if (joystick_ == nullptr) return -1;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
        return -1;
    }

private:
    static Sint16 raw(float v) {
        return static_cast<Sint16>(v < 0 ? std::lround(v * 32768.0f) : std::lround(v * 32767.0f));
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    std::string error_;
};

}  // namespace dl::test
