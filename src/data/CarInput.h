#pragma once
// What the level's touch controls hand the car. The controller reads the controls through this
// type, which the driving interface's touch controls (AndroidPhone) fill and the settings screen
// sets the scheme through, so neither the car nor the settings see the on-screen UI. It lives with
// the game's shared data, below both the car and the driving interface.
#include <optional>

#include "core/Component.h"

class CarInput : public dl::Behaviour {
public:
    // What the controls hold at the moment they are read.
    struct State {
        bool Android = false;  // the touch controls drive the car; else it reads the keyboard
        int Controls = 0;      // the control scheme: 0 buttons, 1 steering wheel, 2 automatic, 3 tilt
        float Vertical = 0;    // throttle, -1..1
        float Horizontal = 0;  // steering, -1..1
        bool Back = false;
        bool HandBrake = false;
        bool Brake = false;
        std::optional<float> SteeringWheel;  // the on-screen wheel's value; empty without a wheel
    };

    virtual State Read() const = 0;
    // The automatic scheme holds the gas pedal down whenever reverse is not held.
    virtual void HoldGas(bool held) = 0;
    // The settings screen's choice of scheme.
    virtual void SetControls(int scheme) = 0;
};
