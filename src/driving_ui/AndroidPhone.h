#pragma once
// The touch controls of a map: shows the control group of the chosen scheme and turns the press
// and release events of the on-screen pedals and arrows into two ramped inputs, Vertical
// (throttle) and Horizontal (steering), each -1..1, plus the pedal flags the car reads.
//
// Desktop play. The on-screen buttons carry key bindings in content, so holding a key is holding
// the button. In the steering-wheel scheme the arrow keys turn the wheel itself (its left_key and
// right_key). In the tilt scheme the input's tilt emulation serves. A gamepad drives every scheme
// the same way, through the same handlers and wheel:
//   right trigger, A, left stick up, d-pad up   -> GasTrue / GasFalse
//   left trigger, left stick down, d-pad down   -> BackTrue / BackFalse
//   left stick left, d-pad left                 -> LeftTrue / LeftFalse
//   left stick right, d-pad right               -> RightTrue / RightFalse
//   X                                           -> HandBrakeTrue / HandBrakeFalse
//   B                                           -> BrakeTrue / BrakeFalse
//   left stick x, keys A and D                  -> the wheel's target in scheme 1 (the arrow
//                                                  keys turn it through its own keys)
// In the tilt scheme the stick tilts the input's emulated phone. A pad control acts like one more
// on-screen button: pressing it calls the True handler once, letting go the False one, so it
// does not fight a finger or key holding another control. Sticks and triggers count as pressed
// beyond half travel.
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "data/ContractNames.h"
#include "ui/SteeringWheel.h"
#include "data/CarInput.h"

#define ANDROID_PHONE_FIELDS(FIELD)                    \
    FIELD(dl::Ref<dl::GameObject>, ButtonUI)           \
    FIELD(dl::Ref<dl::GameObject>, SteeringUI)         \
    FIELD(dl::Ref<dl::GameObject>, AutomaticUI)        \
    FIELD(dl::Ref<dl::GameObject>, AccelerometerUI)    \
    FIELD(int, Controls, ControlScheme::Buttons)       \
    FIELD(float, Vertical, 0)                          \
    FIELD(float, Horizontal, 0)                        \
    FIELD(bool, Gas, false)                            \
    FIELD(bool, Back, false)                           \
    FIELD(bool, Left, false)                           \
    FIELD(bool, Right, false)                          \
    FIELD(bool, HandBrake, false)                      \
    FIELD(bool, Brake, false)                          \
    FIELD(dl::Ref<dl::SteeringWheel>, SteeringControl) \
    FIELD(bool, Android, false)

class AndroidPhone final : public CarInput {
public:
    DL_FIELDS(ANDROID_PHONE_FIELDS)

    void GasTrue();
    void GasFalse();
    void BackTrue();
    void BackFalse();
    void LeftTrue();
    void LeftFalse();
    void RightTrue();
    void RightFalse();
    void HandBrakeTrue();
    void HandBrakeFalse();
    void BrakeTrue();
    void BrakeFalse();

    void awake() override;
    void start() override;
    void update() override;

    // What the car reads and writes of the controls.
    State Read() const override;
    void HoldGas(bool held) override;
    void SetControls(int scheme) override;

private:
    void FindSteering();
    void ShowControls();
    void Ramps(float dt);
    void Gamepad();
    void SteerWheelFromDesktop();
    void PadEdge(int control, bool held, void (AndroidPhone::*press)(), void (AndroidPhone::*release)());

    // Which pad controls were pressed last frame: gas, back, left, right, handbrake, brake.
    bool PadHeld[6] = {};
};
