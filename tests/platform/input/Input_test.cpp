/*
 * Feeds key, mouse, gamepad, touch and sensor events into an Input and checks what a frame then
 * reads back. Events are collected first and show up after the next begin_frame(), which also
 * advances smoothed axes and tilt by the frame time. Fixed steps run between begin_frame() and
 * end_fixed_steps() and have their own view of key and button edges. Most tests use the fixture's
 * frame(), which runs no fixed steps, and count frames to get exact values.
 */
#include "input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"

#include "kit/Cases.h"
#include "kit/LogCapture.h"

namespace dl {
namespace {

// The keyboard axes below move by 0.05 in a frame of this length, so 20 frames take them from 0 to
// 1.
constexpr float kDt = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    // One frame with no fixed steps.
    void frame(int count = 1) {
        // Events given before the call are seen by its first frame; with a larger count, their
        // down and up edges are over by the time it returns.
        for (int i = 0; i < count; ++i) {
            in.begin_frame(kDt);
            in.end_fixed_steps();
        }
    }
    // A fresh state for each test, separate from the one that input() returns.
    Input in;
};

using test::LogCapture;

struct AxisKeyCase {
    const char* key;
    const char* axis;
    // The sign the key pushes towards. Multiplying an axis by it lets the same checks serve both
    // directions.
    float direction;
    friend std::ostream& operator<<(std::ostream& os, const AxisKeyCase& c) {
        return os << c.key;
    }
};

class DigitalAxisKeys : public InputTest, public ::testing::WithParamInterface<AxisKeyCase> {};

// After 19 frames the axis is at 0.95 and the 20th brings it to exactly 1, where it stays. Release
// mirrors this: 0.05 is left after 19 frames and exactly 0 after 20. The raw axis has no ramp and
// follows the key at once.
TEST_P(DigitalAxisKeys, ReachesFullInOneThirdSecondAndReturnsInOneThird) {
    const auto& c = GetParam();
    in.press_key(c.key);
    frame(19);
    EXPECT_LT(in.axis(c.axis) * c.direction, 1.0f);
    EXPECT_GT(in.axis(c.axis) * c.direction, 0.9f);
    EXPECT_EQ(in.axis_raw(c.axis), c.direction);
    frame();
    EXPECT_EQ(in.axis(c.axis), c.direction);
    frame(5);
    EXPECT_EQ(in.axis(c.axis), c.direction);

    in.release_key(c.key);
    frame(19);
    EXPECT_GT(in.axis(c.axis) * c.direction, 0.0f);
    EXPECT_LT(in.axis(c.axis) * c.direction, 0.1f);
    EXPECT_EQ(in.axis_raw(c.axis), 0.0f);
    frame();
    EXPECT_EQ(in.axis(c.axis), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, DigitalAxisKeys,
                         ::testing::Values(AxisKeyCase{"D", "Horizontal", 1}, AxisKeyCase{"Right", "Horizontal", 1},
                                           AxisKeyCase{"A", "Horizontal", -1}, AxisKeyCase{"Left", "Horizontal", -1},
                                           AxisKeyCase{"W", "Vertical", 1}, AxisKeyCase{"Up", "Vertical", 1},
                                           AxisKeyCase{"S", "Vertical", -1}, AxisKeyCase{"Down", "Vertical", -1}),
                                           dl::test::case_name);

TEST_F(InputTest, OppositeKeySnapsToZeroFirst) {
    in.press_key("W");
    frame(20);
    ASSERT_EQ(in.axis("Vertical"), 1.0f);
    in.release_key("W");
    in.press_key("S");
    frame();
    // The first frame with the opposite key drops from 1 straight to 0, and the next 20 ramp to
    // -1. Without the snap the way from 1 to -1 would take 40 frames.
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    frame(20);
    EXPECT_EQ(in.axis("Vertical"), -1.0f);
}

TEST_F(InputTest, BothDirectionsHeldFallBackToZero) {
    in.press_key("D");
    frame(20);
    in.press_key("A");
    frame();
    EXPECT_EQ(in.axis_raw("Horizontal"), 0.0f);
    // Two held keys cancel to a raw value of 0, which counts as letting go rather than as
    // reversing: the axis eases down by 0.05 a frame instead of snapping.
    EXPECT_NEAR(in.axis("Horizontal"), 0.95f, 1e-4f);
    frame(19);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrameAndIgnoreCase) {
    in.press_key("Space");
    frame();
    // The key is pressed, asked for and released in different spellings, and all of them must
    // reach the same button.
    EXPECT_TRUE(in.key_down("space"));
    EXPECT_TRUE(in.key("SPACE"));
    frame();
    EXPECT_FALSE(in.key_down("Space"));
    EXPECT_TRUE(in.key("Space"));
    in.release_key("space");
    frame();
    EXPECT_FALSE(in.key("Space"));
    EXPECT_TRUE(in.key_up("Space"));
    frame();
    EXPECT_FALSE(in.key_up("Space"));
}

TEST_F(InputTest, TappedKeyIsHeldForExactlyOneFrame) {
    // One call stands for a press and a release. The release is held back until the next frame, so
    // code that only polls key() still sees the tap.
    ASSERT_TRUE(in.tap_key("H"));
    frame();
    EXPECT_TRUE(in.key("H"));
    EXPECT_TRUE(in.key_down("H"));
    frame();
    EXPECT_FALSE(in.key("H"));
    EXPECT_TRUE(in.key_up("H"));
    frame();
    EXPECT_FALSE(in.key_up("H"));
}

TEST_F(InputTest, TapSeenByOneFixedStepEvenWhenItsFrameRunsNone) {
    in.tap_key("T");
    in.begin_frame(kDt);  // no fixed step this frame
    in.end_fixed_steps();
    // Outside fixed steps the frame's view applies, so the tap shows here although no step ran.
    EXPECT_TRUE(in.key_down("T"));
    in.begin_frame(kDt);
    // The key is already up in this frame, yet the press is still owed to a fixed step. The first
    // of the three steps below takes it and the other two see nothing.
    EXPECT_FALSE(in.key("T"));
    int seen = 0;
    for (int s = 0; s < 3; ++s) {
        in.begin_fixed_step();
        if (in.key_down("T")) ++seen;
    }
    in.end_fixed_steps();
    EXPECT_EQ(seen, 1);
}

TEST_F(InputTest, FixedStepViewCoversKeysMouseAndGamepad) {
    in.press_key("R");
    in.press_mouse_button(0, {5, 5});
    in.press_gamepad_button(0, "a");
    in.begin_frame(kDt);
    in.begin_fixed_step();
    EXPECT_TRUE(in.key_down("R"));
    EXPECT_TRUE(in.mouse_button_down());
    EXPECT_TRUE(in.gamepad_button_down("a"));
    // The second step of the same frame no longer sees the presses, while key() still reports the
    // key as held.
    in.begin_fixed_step();
    EXPECT_FALSE(in.key_down("R"));
    EXPECT_FALSE(in.mouse_button_down());
    EXPECT_FALSE(in.gamepad_button_down("a"));
    EXPECT_TRUE(in.key("R"));
    in.end_fixed_steps();
    // Back outside fixed steps: the frame's own view.
    EXPECT_TRUE(in.key_down("R"));
    EXPECT_TRUE(in.mouse_button_down());
    EXPECT_TRUE(in.gamepad_button_down("a"));
}

TEST_F(InputTest, UnknownNamesAreRefusedAndReportedOnce) {
    // Has to exist before the calls whose log lines are counted.
    LogCapture log;
    EXPECT_FALSE(Input::is_key_name("Spacebar"));
    EXPECT_TRUE(Input::is_key_name("left shift"));
    EXPECT_FALSE(in.press_key("Spacebar"));
    EXPECT_FALSE(in.tap_key(""));
    frame();
    EXPECT_FALSE(in.key("Spacebar"));
    EXPECT_FALSE(in.key_down("Spacebar"));
    EXPECT_FALSE(Input::is_axis_name("Throttle"));
    EXPECT_TRUE(Input::is_axis_name("Mouse ScrollWheel"));
    EXPECT_EQ(in.axis("Throttle"), 0.0f);
    EXPECT_FALSE(in.gamepad_button("turbo"));
    EXPECT_FALSE(in.set_gamepad_axis(0, "wheel", 1.0f));
    // One line for each of the three names checked below. Spacebar is used in several calls but
    // reported once, and the refused stick axis adds no line.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("'Spacebar'"), std::string::npos);
    EXPECT_NE(log.lines[1].find("'Throttle'"), std::string::npos);
    EXPECT_NE(log.lines[2].find("'turbo'"), std::string::npos);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementTimesATenth) {
    in.move_mouse({100, 100});
    // Makes (100, 100) the starting point, so the next frame measures only the later moves.
    frame();
    in.move_mouse({120, 90});
    in.move_mouse({130, 80});
    in.scroll_mouse(2);
    in.scroll_mouse(-0.5f);
    frame();
    EXPECT_EQ(in.mouse_position(), Vec2(130, 80));
    // Both moves of the frame add up: from (100, 100) to (130, 80) is 30 to the right, giving 3.
    // The wheel sums to 1.5, giving 0.15.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 2.0f);  // moved up the screen
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.15f);
    frame();
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Mouse Y"), 0.0f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, MouseButtonsHeldDownUp) {
    in.press_mouse_button(1, {0, 0});
    frame();
    EXPECT_TRUE(in.mouse_button(1));
    EXPECT_TRUE(in.mouse_button_down(1));
    EXPECT_FALSE(in.mouse_button(0));
    // A button number without a button behind it reads as not pressed.
    EXPECT_FALSE(in.mouse_button(7));
    in.release_mouse_button(1, {0, 0});
    frame();
    EXPECT_TRUE(in.mouse_button_up(1));
    EXPECT_FALSE(in.mouse_button(1));
}

TEST_F(InputTest, GamepadStickTakesOverWhenPushedFurther) {
    in.press_key("D");
    frame(5);  // keyboard at 0.25
    ASSERT_NEAR(in.axis("Horizontal"), 0.25f, 1e-4f);
    in.set_gamepad_axis(2, "leftx", 0.1f);  // inside the dead zone
    frame();
    // The stick is ignored here and the keyboard ramp goes on to its sixth step, 6 * 0.05 = 0.30.
    EXPECT_NEAR(in.axis("Horizontal"), 0.30f, 1e-4f);
    in.set_gamepad_axis(2, "leftx", -0.66f);
    frame();
    // The stick's -0.6 outweighs the 0.35 the keyboard has reached by now. The larger magnitude
    // wins; the two are not added.
    EXPECT_NEAR(in.axis("Horizontal"), -0.6f, 1e-4f);
    EXPECT_EQ(in.axis_raw("Horizontal"), 1.0f);  // the held key is pushed further than the stick
    in.set_gamepad_axis(2, "lefty", -1.0f);  // stick up is Vertical +1
    frame();
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    in.remove_gamepad(2);
    frame();
    EXPECT_EQ(in.gamepad_count(), 0);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    // Nine frames have passed since D went down, and 9 * 0.05 = 0.45, so the ramp never paused
    // while the stick was in charge.
    EXPECT_NEAR(in.axis("Horizontal"), 0.45f, 1e-4f);  // keyboard ramp went on underneath
}

TEST_F(InputTest, GamepadsMerge) {
    in.add_gamepad(1);
    in.add_gamepad(4);
    in.set_gamepad_axis(1, "righttrigger", 0.3f);
    in.set_gamepad_axis(4, "righttrigger", 0.8f);
    in.press_gamepad_button(4, "START");
    frame();
    EXPECT_EQ(in.gamepad_count(), 2);
    // With several pads the one pushed furthest gives the value, and a button counts as held when
    // one pad holds it.
    EXPECT_FLOAT_EQ(in.gamepad_axis("righttrigger"), 0.8f);
    EXPECT_TRUE(in.gamepad_button("start"));
    EXPECT_TRUE(in.gamepad_button_down("start"));
    EXPECT_FALSE(in.gamepad_button("a"));
    in.release_gamepad_button(4, "start");
    frame();
    EXPECT_FALSE(in.gamepad_button("start"));
    EXPECT_TRUE(in.gamepad_button_up("start"));
}

TEST_F(InputTest, TouchesThroughTheFrame) {
    in.touch_down(3, 100, 100);
    in.touch_down(9, 600, 400);
    frame();
    ASSERT_EQ(in.touch_count(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    in.touch_move(9, 620, 380);
    in.touch_up(3, 100, 100);
    frame();
    // A lifted touch stays in the list for one more frame, so that its end can be seen.
    ASSERT_EQ(in.touch_count(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(1).delta, Vec2(20, -20));
    frame();
    ASSERT_EQ(in.touch_count(), 1);
    // With the ended touch gone, the remaining one moves from index 1 to 0. Code that follows a
    // finger has to go by id, not by index.
    EXPECT_EQ(in.touch(0).id, 9);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TouchIndexOutOfRangeGivesAnEmptyTouchAndOneLine) {
    LogCapture log;
    frame();
    EXPECT_EQ(in.touch(0).id, 0);
    EXPECT_EQ(in.touch(-1).id, 0);
    // Two bad indexes, one past the end and one negative, share a single log line.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(InputTest, PointersAddTheMouseAsOneFinger) {
    in.touch_down(4, 10, 10);
    in.move_mouse({300, 300});
    frame();
    ASSERT_EQ(in.pointers().size(), 1u);  // mouse not pressed: not a pointer

    in.press_mouse_button(0, {300, 300});
    frame();
    ASSERT_EQ(in.pointers().size(), 2u);
    // The mouse comes after the real touches, which is why it sits at index 1 while one finger is
    // down.
    EXPECT_EQ(in.pointers()[1].id, Input::kMousePointerId);
    EXPECT_EQ(in.pointers()[1].phase, TouchPhase::Began);
    EXPECT_EQ(in.touch_count(), 1);  // the mouse is no touch

    in.move_mouse({310, 290});
    frame();
    EXPECT_EQ(in.pointers()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.pointers()[1].delta, Vec2(10, -10));

    in.press_mouse_button(1, {310, 290});  // other buttons do not make a pointer
    in.release_mouse_button(0, {312, 290});
    frame();
    EXPECT_EQ(in.pointers()[1].phase, TouchPhase::Ended);
    // The position given with the release counts, even without a separate move event.
    EXPECT_EQ(in.pointers()[1].position, Vec2(312, 290));
    frame();
    EXPECT_EQ(in.pointers().size(), 1u);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    in.press_key("W");
    in.press_mouse_button(0, {1, 1});
    in.press_gamepad_button(0, "b");
    in.touch_down(1, 5, 5);
    frame();
    in.release_all();
    frame();
    EXPECT_FALSE(in.key("W"));
    EXPECT_TRUE(in.key_up("W"));
    EXPECT_FALSE(in.mouse_button());
    EXPECT_FALSE(in.gamepad_button("b"));
    ASSERT_EQ(in.touch_count(), 1);
    // A touch let go this way is Canceled, not Ended, while the mouse pointer, last in the list,
    // ends normally.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.pointers().back().phase, TouchPhase::Ended);
}

TEST_F(InputTest, TiltEmulationEasesFromKeysAndStick) {
    EXPECT_TRUE(in.tilt_emulation());
    EXPECT_EQ(in.acceleration(), Vec3(0, -1, 0));
    in.press_key("Right");
    frame(15);  // 0.25 s at 2 per second
    EXPECT_FLOAT_EQ(in.acceleration().x, Input::kTiltEmulationX);
    // The other components give way as x grows, so the emulated vector keeps the length of gravity
    // at rest.
    EXPECT_NEAR(in.acceleration().length(), 1.0f, 1e-5f);
    in.release_key("Right");
    frame(15);
    EXPECT_EQ(in.acceleration().x, 0.0f);

    in.set_gamepad_axis(0, "leftx", -1.0f);
    // A stick eases in like a key does; pushing it fully does not tilt at once.
    frame(30);
    EXPECT_FLOAT_EQ(in.acceleration().x, -Input::kTiltEmulationX);
}

TEST_F(InputTest, SensorTiltWhenEmulationIsOff) {
    in.set_acceleration({0.3f, -0.9f, -0.2f});
    // The sensor value is stored but not used yet. Turning emulation off below brings it out
    // without a new frame.
    EXPECT_EQ(in.acceleration().x, 0.0f);  // emulation still on
    in.set_tilt_emulation(false);
    EXPECT_EQ(in.acceleration(), Vec3(0.3f, -0.9f, -0.2f));
}

TEST_F(InputTest, WindowSizeRejectsEmptySizes) {
    LogCapture log;
    EXPECT_EQ(in.window_size(), Vec2(1280, 720));
    in.set_window_size(1920, 1080);
    // A zero in one dimension is enough to refuse the size; the previous one stays in force and
    // one line is logged.
    in.set_window_size(0, 600);
    EXPECT_EQ(in.window_size(), Vec2(1920, 1080));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(InputAccessor, IsOneStatePerRun) {
    // Two calls must give the same object, or events fed through one would be missing from the
    // other.
    EXPECT_EQ(&input(), &input());
}

}  // namespace
}  // namespace dl
