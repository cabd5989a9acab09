#include "driving_ui/AndroidPhone.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "input/Input.h"
#include "services/LaunchOptions.h"
#include "input/KeyNames.h"

namespace {

// Pad sticks and triggers count as a held control beyond this much travel.
constexpr float kPadPress = 0.5f;
// The pad controls and keys of the desktop mapping (see the header).
constexpr auto kStickX = dl::pad_axis_name("leftx");
constexpr auto kStickY = dl::pad_axis_name("lefty");
constexpr auto kGasTrigger = dl::pad_axis_name("righttrigger");
constexpr auto kBackTrigger = dl::pad_axis_name("lefttrigger");
constexpr auto kGasButton = dl::pad_button_name("a");
constexpr auto kHandBrakeButton = dl::pad_button_name("x");
constexpr auto kBrakeButton = dl::pad_button_name("b");
constexpr auto kPadUp = dl::pad_button_name("dpup");
constexpr auto kPadDown = dl::pad_button_name("dpdown");
constexpr auto kPadLeft = dl::pad_button_name("dpleft");
constexpr auto kPadRight = dl::pad_button_name("dpright");
constexpr auto kWheelLeftKey = dl::key_name("A");
constexpr auto kWheelRightKey = dl::key_name("D");
// Ramp rate of both inputs, per second.
constexpr float kRate = 3;

void Show(const dl::Ref<dl::GameObject>& group, bool on) {
    if (group) group->set_active(on);
}

// One step of a ramp toward 0 that never passes it.
float Settle(float v, float step) {
    if (v < 0) return std::min(v + step, 0.0f);
    if (v > 0) return std::max(v - step, 0.0f);
    return v;
}

}  // namespace

void AndroidPhone::GasTrue() { Gas = true; }
void AndroidPhone::GasFalse() { Gas = false; }
void AndroidPhone::BackTrue() { Back = true; }
void AndroidPhone::BackFalse() { Back = false; }
void AndroidPhone::LeftTrue() { Left = true; }
void AndroidPhone::LeftFalse() { Left = false; }
void AndroidPhone::RightTrue() { Right = true; }
void AndroidPhone::RightFalse() { Right = false; }
void AndroidPhone::HandBrakeTrue() { HandBrake = true; }
void AndroidPhone::HandBrakeFalse() { HandBrake = false; }
void AndroidPhone::BrakeTrue() { Brake = true; }
void AndroidPhone::BrakeFalse() { Brake = false; }

void AndroidPhone::awake() {
    // --keyboard: the car reads the keyboard itself, so the touch controls start off.
    if (dl::launch_options().keyboard) Android = false;
}

void AndroidPhone::start() { FindSteering(); }

CarInput::State AndroidPhone::Read() const {
    State s;
    s.Android = Android;
    s.Controls = Controls;
    s.Vertical = Vertical;
    s.Horizontal = Horizontal;
    s.Back = Back;
    s.HandBrake = HandBrake;
    s.Brake = Brake;
    if (SteeringControl) s.SteeringWheel = SteeringControl->value();
    return s;
}

void AndroidPhone::HoldGas(bool held) { Gas = held; }
void AndroidPhone::SetControls(int scheme) { Controls = scheme; }

void AndroidPhone::FindSteering() {
    if (SteeringControl) return;
    if (dl::GameObject* go = dl::find_with_tag(Tags::Steering)) SteeringControl = go->get_component<dl::SteeringWheel>();
}

void AndroidPhone::update() {
    Gamepad();
    if (!Android) {
        // The tilt group keeps whatever visibility it has.
        Show(ButtonUI, false);
        Show(SteeringUI, false);
        Show(AutomaticUI, false);
        return;
    }
    ShowControls();
    // Only an active wheel can be found: the one in a hidden group turns up once it is shown.
    FindSteering();
    if (Controls == ControlScheme::SteeringWheel) SteerWheelFromDesktop();
    Ramps(dl::time().delta());
}

void AndroidPhone::ShowControls() {
    if (Controls < ControlScheme::Buttons || Controls > ControlScheme::Tilt) return;
    Show(ButtonUI, Controls == ControlScheme::Buttons);
    Show(SteeringUI, Controls == ControlScheme::SteeringWheel);
    Show(AutomaticUI, Controls == ControlScheme::Automatic);
    Show(AccelerometerUI, Controls == ControlScheme::Tilt);
}

void AndroidPhone::Ramps(float dt) {
    const float step = kRate * dt;
    if (Gas) Vertical = std::clamp(Vertical + step, 0.0f, 1.0f);
    else if (Back) Vertical = std::clamp(Vertical - step, -1.0f, 0.0f);
    else Vertical = Settle(Vertical, step);

    if (Left) Horizontal = std::clamp(Horizontal - step, -1.0f, 0.0f);
    else if (Right) Horizontal = std::clamp(Horizontal + step, 0.0f, 1.0f);
    else Horizontal = Settle(Horizontal, step);
}

void AndroidPhone::Gamepad() {
    const dl::Input& in = dl::input();
    // Without a pad every control reads as let go, and no name is looked up each frame.
    const bool pads = in.gamepad_count() > 0;
    const auto axis = [&in, pads](std::string_view name) { return pads ? in.gamepad_axis(name) : 0.0f; };
    const auto button = [&in, pads](std::string_view name) { return pads && in.gamepad_button(name); };
    const float x = axis(kStickX);
    const float y = axis(kStickY);  // down positive
    PadEdge(0, axis(kGasTrigger) > kPadPress || button(kGasButton) || y < -kPadPress || button(kPadUp),
            &AndroidPhone::GasTrue, &AndroidPhone::GasFalse);
    PadEdge(1, axis(kBackTrigger) > kPadPress || y > kPadPress || button(kPadDown), &AndroidPhone::BackTrue,
            &AndroidPhone::BackFalse);
    PadEdge(2, x < -kPadPress || button(kPadLeft), &AndroidPhone::LeftTrue, &AndroidPhone::LeftFalse);
    PadEdge(3, x > kPadPress || button(kPadRight), &AndroidPhone::RightTrue, &AndroidPhone::RightFalse);
    PadEdge(4, button(kHandBrakeButton), &AndroidPhone::HandBrakeTrue, &AndroidPhone::HandBrakeFalse);
    PadEdge(5, button(kBrakeButton), &AndroidPhone::BrakeTrue, &AndroidPhone::BrakeFalse);
}

// A pad control calls its handlers only when it is pressed or let go, like an on-screen button.
void AndroidPhone::PadEdge(int control, bool held, void (AndroidPhone::*press)(), void (AndroidPhone::*release)()) {
    if (held == PadHeld[control]) return;
    PadHeld[control] = held;
    if (held) (this->*press)();
    else (this->*release)();
}

// The wheel turns under a finger or its own keys (the arrows); A, D and the pad's stick steer it
// through its target, which springs back to the middle when they let go.
void AndroidPhone::SteerWheelFromDesktop() {
    if (!SteeringControl) return;
    const dl::Input& in = dl::input();
    const bool a = in.key(kWheelLeftKey), d = in.key(kWheelRightKey);
    float target = 0;
    if (a != d) {
        target = d ? 1.0f : -1.0f;
    } else {
        const float x = in.gamepad_axis(kStickX);
        if (std::fabs(x) > dl::Input::kStickDeadZone) target = x;
    }
    SteeringControl->set_target(target);
}

DL_COMPONENT(AndroidPhone) {
    DL_REGISTER_FIELDS(ANDROID_PHONE_FIELDS);
    t.op("GasTrue", &AndroidPhone::GasTrue);
    t.op("GasFalse", &AndroidPhone::GasFalse);
    t.op("BackTrue", &AndroidPhone::BackTrue);
    t.op("BackFalse", &AndroidPhone::BackFalse);
    t.op("LeftTrue", &AndroidPhone::LeftTrue);
    t.op("LeftFalse", &AndroidPhone::LeftFalse);
    t.op("RightTrue", &AndroidPhone::RightTrue);
    t.op("RightFalse", &AndroidPhone::RightFalse);
    t.op("HandBrakeTrue", &AndroidPhone::HandBrakeTrue);
    t.op("HandBrakeFalse", &AndroidPhone::HandBrakeFalse);
    t.op("BrakeTrue", &AndroidPhone::BrakeTrue);
    t.op("BrakeFalse", &AndroidPhone::BrakeFalse);
}
