/*
 * Checks that keyboard, gamepad and emulated tilt drive the same controls as the touch screen.
 * Each test sets a key, button or axis on the shared input, steps frames so that the phone
 * component picks it up, and then reads the on-screen wheel, the pedal flags or the Vertical and
 * Horizontal ramps. phone->Controls selects the scheme: the wheel tests use 1, the tilt test 3,
 * and the others keep the button scheme.
 */
#include <gtest/gtest.h>

#include "TouchWorld.h"
#include "ui/SteeringWheel.h"

#include "kit/Cases.h"

namespace {

constexpr int kPad = 7;

class DesktopControls : public TouchWorld {
protected:
    // The input is shared through dl::input(), so the pad is taken out again in the destructor and
    // does not carry over into a later test.
    DesktopControls() { dl::input().add_gamepad(kPad); }
    ~DesktopControls() override { dl::input().remove_gamepad(kPad); }

    dl::SteeringWheel& wheel() {
        dl::GameObject& go = rect("Steering", {80, 400}, {260, 260}, steering_ui);
        // The phone component looks for this tag. The parent, steering_ui, is the group that stays
        // hidden in the button scheme.
        go.set_tag("Steering");
        return go.add_component<dl::SteeringWheel>();
    }
};

TEST_F(DesktopControls, FindsTheSteeringWheelByTagAlsoWhenItAppearsLater) {
    frames(2);
    EXPECT_TRUE(phone->SteeringControl.empty());
    dl::SteeringWheel& w = wheel();
    frames(1);
    EXPECT_TRUE(phone->SteeringControl.empty()) << "its group is hidden in the button scheme";
    // Scheme 1 shows the wheel's group, and one frame later the search succeeds.
    phone->Controls = 1;
    frames(1);
    EXPECT_EQ(phone->SteeringControl.get(), &w);
    // The reference must not outlive the wheel: it reads as empty one frame after the wheel is
    // destroyed.
    engine.destroy(w);
    frames(1);
    EXPECT_TRUE(phone->SteeringControl.empty());
}

struct WheelCase {
    // Empty for a stick case; the code tells the two kinds apart by the first character.
    const char* key;
    float stick;
    float value;  // the wheel's value once it has turned
    friend std::ostream& operator<<(std::ostream& os, const WheelCase& c) {
        if (*c.key) return os << "key " << c.key;
        return os << "stick " << c.stick;
    }
};

class WheelScheme : public DesktopControls, public testing::WithParamInterface<WheelCase> {};

TEST_P(WheelScheme, KeysAndTheStickTurnTheOnScreenWheel) {
    const WheelCase c = GetParam();
    dl::SteeringWheel& w = wheel();
    phone->Controls = 1;
    frames(1);
    if (*c.key) dl::input().press_key(c.key);
    dl::input().set_gamepad_axis(kPad, "leftx", c.stick);
    // The wheel turns gradually, so it gets a second to reach its final value, and another one
    // below to spring back.
    run_seconds(1);
    EXPECT_NEAR(w.value(), c.value, 1e-3f) << c.key << " " << c.stick;
    if (*c.key) dl::input().release_key(c.key);
    dl::input().set_gamepad_axis(kPad, "leftx", 0);
    run_seconds(1);
    EXPECT_NEAR(w.value(), 0, 1e-3f) << "springs back";
}

// A stick at 0.6 turns the wheel to exactly 0.6, while 0.1 is too small to count and leaves it at
// 0.
INSTANTIATE_TEST_SUITE_P(Table, WheelScheme,
                         testing::Values(WheelCase{"Left", 0, -1}, WheelCase{"Right", 0, 1}, WheelCase{"A", 0, -1},
                                         WheelCase{"D", 0, 1}, WheelCase{"", 0.6f, 0.6f}, WheelCase{"", -1, -1},
                                         WheelCase{"", 0.1f, 0}),
                                         dl::test::case_name);

TEST_F(DesktopControls, TheTiltSchemeTakesTheEmulatedTiltOfTheArrowKeys) {
    phone->Controls = 3;
    dl::input().press_key("Right");
    // Gives the emulated tilt time to reach its end value of 0.5, which doubled makes full
    // steering.
    run_seconds(1);
    EXPECT_EQ(shown(), (std::array<bool, 4>{false, false, false, true}));
    // The car steers with sideways tilt x 2: full right.
    EXPECT_NEAR(dl::input().acceleration().x * 2, 1.0f, 1e-4f);
    dl::input().release_key("Right");
}

struct PadCase {
    const char* control;  // a button, or an axis when value is not 0
    float value;
    // A pointer to member, so that one test body can check whichever flag the case names.
    bool AndroidPhone::*flag;
    friend std::ostream& operator<<(std::ostream& os, const PadCase& c) {
        os << c.control;
        if (c.value != 0) os << " " << c.value;
        return os;
    }
};

class PadMapping : public DesktopControls, public testing::WithParamInterface<PadCase> {};

TEST_P(PadMapping, PressesAndReleasesTheSameHandlersAsTheButtons) {
    const PadCase c = GetParam();
    frames(1);
    auto set = [&](bool on) {
        // A value of 0 can mark a button because an axis at 0 is at rest and could press nothing.
        if (c.value == 0) {
            on ? dl::input().press_gamepad_button(kPad, c.control) : dl::input().release_gamepad_button(kPad, c.control);
        } else {
            dl::input().set_gamepad_axis(kPad, c.control, on ? c.value : 0);
        }
    };
    set(true);
    frames(1);
    EXPECT_TRUE(phone->*c.flag) << c.control << " " << c.value;
    set(false);
    frames(1);
    EXPECT_FALSE(phone->*c.flag) << c.control << " " << c.value;
}

// The stick's vertical axis is negative upwards, so lefty -1 is Gas and 1 is Back.
INSTANTIATE_TEST_SUITE_P(Table, PadMapping,
                         testing::Values(PadCase{"righttrigger", 1, &AndroidPhone::Gas}, PadCase{"a", 0, &AndroidPhone::Gas},
                                         PadCase{"lefty", -1, &AndroidPhone::Gas}, PadCase{"dpup", 0, &AndroidPhone::Gas},
                                         PadCase{"lefttrigger", 1, &AndroidPhone::Back},
                                         PadCase{"lefty", 1, &AndroidPhone::Back}, PadCase{"dpdown", 0, &AndroidPhone::Back},
                                         PadCase{"leftx", -1, &AndroidPhone::Left}, PadCase{"dpleft", 0, &AndroidPhone::Left},
                                         PadCase{"leftx", 1, &AndroidPhone::Right}, PadCase{"dpright", 0, &AndroidPhone::Right},
                                         PadCase{"x", 0, &AndroidPhone::HandBrake}, PadCase{"b", 0, &AndroidPhone::Brake}),
                                         dl::test::case_name);

TEST_F(DesktopControls, ATriggerPressedLessThanHalfwayIsNotAPedal) {
    // 0.4 must leave Gas off, while the full pull of 1 in the table above turns it on.
    dl::input().set_gamepad_axis(kPad, "righttrigger", 0.4f);
    frames(2);
    EXPECT_FALSE(phone->Gas);
    dl::input().set_gamepad_axis(kPad, "righttrigger", 0);
}

TEST_F(DesktopControls, AnIdlePadDoesNotLetGoOfAPedalHeldOnScreen) {
    // The pad is connected but untouched. If its resting state were written to the flags in every
    // frame, Gas would drop at once.
    phone->GasTrue();
    run_seconds(0.5f);
    EXPECT_TRUE(phone->Gas);
    EXPECT_NEAR(phone->Vertical, 1.0f, 1e-5f);
}

TEST_F(DesktopControls, ThePadDrivesTheRampsInTheButtonScheme) {
    dl::input().set_gamepad_axis(kPad, "righttrigger", 1);
    dl::input().set_gamepad_axis(kPad, "leftx", -1);
    // Half a second is enough for both ramps to run from 0 to their ends, and later to come back
    // to exactly 0.
    run_seconds(0.5f);
    EXPECT_NEAR(phone->Vertical, 1.0f, 1e-5f);
    EXPECT_NEAR(phone->Horizontal, -1.0f, 1e-5f);
    dl::input().set_gamepad_axis(kPad, "righttrigger", 0);
    dl::input().set_gamepad_axis(kPad, "leftx", 0);
    run_seconds(0.5f);
    EXPECT_EQ(phone->Vertical, 0.0f);
    EXPECT_EQ(phone->Horizontal, 0.0f);
}

}  // namespace
