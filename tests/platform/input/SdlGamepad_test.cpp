// A gamepad through SDL itself: a virtual pad's device, button and axis events reach Input with
// SDL's game controller names and the game's ranges, and pulling it out removes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "VirtualPad.h"

#include "kit/Cases.h"

namespace dl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The members are declared in the order they depend on one another: SDL's joystick subsystems
// first, then Input, the source that feeds it, and last the pad. Destruction runs backwards, so
// the pad and the source are gone before SDL is shut down.
class SdlGamepad : public ::testing::Test {
protected:
    // The two pumps do different work. The first clears events for devices SDL already knew, so
    // the baseline is taken before the test's pad exists. The second delivers the new pad's device
    // event, so a test body starts with the pad already counted. A failed ASSERT here makes gtest
    // skip the body, so tests may use the pad without checking it again.
    void SetUp() override {
        ASSERT_TRUE(sdl.started()) << sdl.error();
        pump_frame();  // whatever SDL found on its own
        baseline = in.gamepad_count();
        pad.emplace();
        ASSERT_TRUE(pad->ok()) << pad->error();
        pump_frame();
    }
    // Detaches and closes the pad while SDL is still running.
    void TearDown() override { pad.reset(); }

    // One frame of the window's loop: SDL's events, then the input latch.
    void pump_frame() {
        // Events have to go in before begin_frame: what arrives after the latch would not show in
        // this frame's readings.
        test::pump(source);
        in.begin_frame(kDt);
        in.end_fixed_steps();
    }

    test::SdlJoysticks sdl;
    Input in;
    SdlInputSource source{in};
    std::optional<test::VirtualPad> pad;
    int baseline = 0;
};

// The count is compared with the baseline rather than with 1, so a real pad on the machine does
// not break the test.
TEST_F(SdlGamepad, APluggedInPadIsAGamepadOfTheInput) {
    EXPECT_EQ(in.gamepad_count(), baseline + 1);
    // SDL_IsGameController takes a device index, not an instance id, so the index is looked up at
    // this moment.
    EXPECT_TRUE(SDL_IsGameController(pad->device_index())) << "SDL maps the virtual pad as a game controller";
}

struct ButtonCase {
    SDL_GameControllerButton button;
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const ButtonCase& c) {
        return os << c.name;
    }
};

class SdlGamepadButtons : public SdlGamepad, public ::testing::WithParamInterface<ButtonCase> {};

// The press and the release get a frame each, because the down and up edges belong to the frame in
// which the change is latched.
TEST_P(SdlGamepadButtons, ArriveUnderTheirControllerName) {
    const ButtonCase c = GetParam();
    pad->set_button(c.button, true);
    pump_frame();
    EXPECT_TRUE(in.gamepad_button(c.name));
    EXPECT_TRUE(in.gamepad_button_down(c.name));
    // Guards against one button also showing up under another name. A case outside this list, such
    // as "y", is checked against the six names; "a" is checked against the other five.
    for (const char* other : {"a", "b", "x", "start", "dpup", "dpleft"}) {
        // The string_view makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (std::string_view(other) == c.name) continue;
        EXPECT_FALSE(in.gamepad_button(other)) << other;
    }
    pad->set_button(c.button, false);
    pump_frame();
    EXPECT_FALSE(in.gamepad_button(c.name));
    EXPECT_TRUE(in.gamepad_button_up(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SdlGamepadButtons,
    ::testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_A, "a"}, ButtonCase{SDL_CONTROLLER_BUTTON_B, "b"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_X, "x"}, ButtonCase{SDL_CONTROLLER_BUTTON_Y, "y"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_START, "start"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, "dpup"}, ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpdown"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpleft"},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpright"}), dl::test::case_name);

// The trigger flag picks the setter, because the same number means different raw values: 0.5 on a
// stick is half of the positive side, while 0.5 on a trigger is the middle of the whole raw range.
struct AxisCase {
    const char* label;
    SDL_GameControllerAxis axis;
    bool trigger;
    float value;     // what the pad is set to
    const char* name;
    float expected;  // what Input reads
    friend std::ostream& operator<<(std::ostream& os, const AxisCase& c) {
        return os << c.label;
    }
};

class SdlGamepadAxes : public SdlGamepad, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(SdlGamepadAxes, ArriveUnderTheirControllerNameInTheGamesRange) {
    const AxisCase c = GetParam();
    // A half-pulled trigger goes out as 0.5 * 2 - 1 = 0, so Input can read 0.5 only if the mapping
    // stretches the full raw range over 0..1.
    if (c.trigger) pad->set_trigger(c.axis, c.value);
    else pad->set_stick(c.axis, c.value);
    pump_frame();
    // The pad stores 16-bit integers, so values come back slightly off: 0.6 * 32767 = 19660.2 is
    // sent as 19660, which is about 0.59999.
    EXPECT_NEAR(in.gamepad_axis(c.name), c.expected, 2e-4f);
    // The untouched axes must be exactly zero. For the triggers this also depends on the
    // VirtualPad constructor having put them at the bottom of their range.
    for (const char* other : {"leftx", "lefty", "righttrigger", "lefttrigger"}) {
        if (std::string_view(other) == c.name) continue;
        EXPECT_EQ(in.gamepad_axis(other), 0.0f) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, SdlGamepadAxes,
    ::testing::Values(AxisCase{"LeftFullLeft", SDL_CONTROLLER_AXIS_LEFTX, false, -1, "leftx", -1},
                      AxisCase{"LeftFullRight", SDL_CONTROLLER_AXIS_LEFTX, false, 1, "leftx", 1},
                      AxisCase{"LeftPartRight", SDL_CONTROLLER_AXIS_LEFTX, false, 0.6f, "leftx", 0.6f},
                      AxisCase{"LeftDownIsPositive", SDL_CONTROLLER_AXIS_LEFTY, false, 1, "lefty", 1},
                      AxisCase{"LeftUp", SDL_CONTROLLER_AXIS_LEFTY, false, -1, "lefty", -1},
                      AxisCase{"RightStickUp", SDL_CONTROLLER_AXIS_RIGHTY, false, -0.5f, "righty", -0.5f},
                      AxisCase{"RightTriggerPulled", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, 1, "righttrigger", 1},
                      AxisCase{"RightTriggerHalf", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, 0.5f, "righttrigger", 0.5f},
                      AxisCase{"LeftTriggerPulled", SDL_CONTROLLER_AXIS_TRIGGERLEFT, true, 1, "lefttrigger", 1}), dl::test::case_name);

// A trigger at rest sits at raw -32768, not at raw 0, which is a half pull. The left trigger is
// never moved here, so it checks the resting value set when the pad was made.
TEST_F(SdlGamepad, ReleasedTriggersReadZeroNotHalfway) {
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    // Latching the full pull first makes the release a real change rather than a return to rest
    // within one frame.
    pump_frame();
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pump_frame();
    EXPECT_EQ(in.gamepad_axis("righttrigger"), 0.0f);
    EXPECT_EQ(in.gamepad_axis("lefttrigger"), 0.0f);
}

// 0.1 must read as exactly 0, not as a small value. The full push then reaches 1 within a single
// frame, so the axis does not ramp up. Vertical has the opposite sign to SDL's y: raw -1 (up)
// reads as +1.
TEST_F(SdlGamepad, TheStickDrivesTheAxesThroughTheDeadZone) {
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
    pump_frame();
    EXPECT_EQ(in.axis_raw("Horizontal"), 0.0f) << "inside the dead zone";
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, 1);
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTY, -1);
    pump_frame();
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_EQ(in.axis("Vertical"), 1.0f) << "stick up is forward";
}

// The test never lets go of the controls itself, so the readings can return to rest only as a
// result of the removal.
TEST_F(SdlGamepad, PullingThePadOutRemovesItAndLetsGoOfEverythingItHeld) {
    pad->set_button(SDL_CONTROLLER_BUTTON_A, true);
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, -1);
    pad->set_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    pump_frame();
    // Without proof that the controls were held, the zeros after the unplugging would show
    // nothing.
    ASSERT_TRUE(in.gamepad_button("a"));
    ASSERT_EQ(in.axis("Horizontal"), -1.0f);
    pad->unplug();
    // plugged() asks SDL's own device list, which changes at once; Input learns of it when the
    // next pump delivers the removal.
    EXPECT_FALSE(pad->plugged());
    pump_frame();
    EXPECT_EQ(in.gamepad_count(), baseline);
    EXPECT_FALSE(in.gamepad_button("a"));
    EXPECT_EQ(in.gamepad_axis("righttrigger"), 0.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST_F(SdlGamepad, APadPluggedInAgainIsANewPadThatWorks) {
    pad->unplug();
    pump_frame();
    // emplace destroys the old VirtualPad, closing its joystick handle, before it builds the new
    // one in the same place.
    pad.emplace();
    ASSERT_TRUE(pad->ok()) << pad->error();
    pump_frame();
    EXPECT_EQ(in.gamepad_count(), baseline + 1);
    pad->set_button(SDL_CONTROLLER_BUTTON_X, true);
    pump_frame();
    EXPECT_TRUE(in.gamepad_button("x"));
}

// The second pad is local, so it is destroyed before TearDown runs and SDL is still up when it
// closes.
TEST_F(SdlGamepad, TwoPadsMergeAndEachLeavesOnItsOwn) {
    test::VirtualPad second;
    ASSERT_TRUE(second.ok()) << second.error();
    pump_frame();
    ASSERT_EQ(in.gamepad_count(), baseline + 2);
    pad->set_stick(SDL_CONTROLLER_AXIS_LEFTX, 0.5f);
    second.set_stick(SDL_CONTROLLER_AXIS_LEFTX, -1);
    second.set_button(SDL_CONTROLLER_BUTTON_B, true);
    pump_frame();
    // The larger magnitude wins, sign included: 0.5 and -1 give -1, not their sum of -0.5 and not
    // the greater number 0.5.
    EXPECT_EQ(in.gamepad_axis("leftx"), -1.0f) << "the pad pushing furthest";
    EXPECT_TRUE(in.gamepad_button("b"));
    second.unplug();
    pump_frame();
    EXPECT_EQ(in.gamepad_count(), baseline + 1);
    EXPECT_FALSE(in.gamepad_button("b"));
    // The first pad sent nothing new after the second one left, so its 0.5 must have been kept
    // separately.
    EXPECT_NEAR(in.gamepad_axis("leftx"), 0.5f, 2e-4f) << "the first pad still counts";
}

}  // namespace
}  // namespace dl
