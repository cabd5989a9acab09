#pragma once
// Feeds SDL events into an Input: keyboard (repeats ignored), mouse, wheel, fingers, game
// controllers (hot-plugged through their added/removed events), the accelerometer, and window
// focus and size. Mouse events SDL makes up from touches, and touches it makes up from the mouse,
// are dropped so one finger is never counted twice.
#include <SDL2/SDL.h>

#include <unordered_map>

#include "input/Input.h"

namespace dl {

class SdlInputSource {
public:
    explicit SdlInputSource(Input& input) : input_(input) {}
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Opens the first accelerometer, if the machine has one, and switches the tilt emulation
    // off. Needs SDL initialised with SDL_INIT_SENSOR; without one the emulation stays on.
    void open_accelerometer();

    void handle_event(const SDL_Event& event);

private:
    void add_controller(int device_index);
    void remove_controller(SDL_JoystickID id);

    Input& input_;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
};

// An accelerometer reading (m/s^2, the device's own axes, upright portrait: x right, y up, z out
// of the screen) as the game's tilt in g for a phone held in landscape with its top to the left.
Vec3 landscape_tilt_from_accelerometer(float x, float y, float z);

}  // namespace dl
