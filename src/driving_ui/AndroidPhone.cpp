#include "driving_ui/AndroidPhone.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "input/Input.h"
#include "services/LaunchOptions.h"

namespace {

// Pad sticks and triggers count as a held control beyond this much travel.
constexpr float kPadPress = 0.5f;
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
    if (dl::GameObject* go = dl::find_with_tag("Steering")) SteeringControl = go->get_component<dl::SteeringWheel>();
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
    if (Controls == 1) SteerWheelFromDesktop();
    Ramps(dl::time().delta());
}

void AndroidPhone::ShowControls() {
    if (Controls < 0 || Controls > 3) return;
    Show(ButtonUI, Controls == 0);
    Show(SteeringUI, Controls == 1);
    Show(AutomaticUI, Controls == 2);
    Show(AccelerometerUI, Controls == 3);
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
    const float x = in.gamepad_axis("leftx");
    const float y = in.gamepad_axis("lefty");  // down positive
    PadEdge(0, in.gamepad_axis("righttrigger") > kPadPress || in.gamepad_button("a") || y < -kPadPress ||
                   in.gamepad_button("dpup"),
            &AndroidPhone::GasTrue, &AndroidPhone::GasFalse);
    PadEdge(1, in.gamepad_axis("lefttrigger") > kPadPress || y > kPadPress || in.gamepad_button("dpdown"),
            &AndroidPhone::BackTrue, &AndroidPhone::BackFalse);
    PadEdge(2, x < -kPadPress || in.gamepad_button("dpleft"), &AndroidPhone::LeftTrue, &AndroidPhone::LeftFalse);
    PadEdge(3, x > kPadPress || in.gamepad_button("dpright"), &AndroidPhone::RightTrue, &AndroidPhone::RightFalse);
    PadEdge(4, in.gamepad_button("x"), &AndroidPhone::HandBrakeTrue, &AndroidPhone::HandBrakeFalse);
    PadEdge(5, in.gamepad_button("b"), &AndroidPhone::BrakeTrue, &AndroidPhone::BrakeFalse);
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
    const bool a = in.key("A"), d = in.key("D");
    float target = 0;
    if (a != d) {
        target = d ? 1.0f : -1.0f;
    } else {
        const float x = in.gamepad_axis("leftx");
        if (std::fabs(x) > dl::Input::kStickDeadZone) target = x;
    }
    SteeringControl->set_target(target);
}

DL_COMPONENT(AndroidPhone) {
    t.field("ButtonUI", &AndroidPhone::ButtonUI);
    t.field("SteeringUI", &AndroidPhone::SteeringUI);
    t.field("AutomaticUI", &AndroidPhone::AutomaticUI);
    t.field("AccelerometerUI", &AndroidPhone::AccelerometerUI);
    t.field("Controls", &AndroidPhone::Controls);
    t.field("Vertical", &AndroidPhone::Vertical);
    t.field("Horizontal", &AndroidPhone::Horizontal);
    t.field("Gas", &AndroidPhone::Gas);
    t.field("Back", &AndroidPhone::Back);
    t.field("Left", &AndroidPhone::Left);
    t.field("Right", &AndroidPhone::Right);
    t.field("HandBrake", &AndroidPhone::HandBrake);
    t.field("Brake", &AndroidPhone::Brake);
    t.field("SteeringControl", &AndroidPhone::SteeringControl);
    t.field("Android", &AndroidPhone::Android);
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
