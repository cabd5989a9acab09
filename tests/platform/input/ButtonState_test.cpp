/*
 * Checks how one button turns presses and releases into held, down and up, both for a frame and
 * for fixed steps. Events may come at any time, but latch() decides what the frame sees. Within a
 * frame the order is latch(), then begin_fixed_step() before each step, then end_fixed_steps().
 * The argument of down() and up() selects the fixed-step view when true and the frame's view when
 * false.
 */
#include "input/ButtonState.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/Cases.h"

namespace dl {
namespace {

// One frame of the loop: optionally press before it, then run `steps` fixed steps and record
// how many of them saw the press.
struct FrameOfSteps {
    bool press_before;
    int steps;
};

struct FixedCase : dl::test::Named {
    std::vector<FrameOfSteps> frames;
    std::vector<int> seen_per_frame;  // fixed steps that saw key_down, per frame
};

class ButtonFixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(ButtonFixedSteps, EachPressIsSeenByExactlyOneFixedStep) {
    const FixedCase& c = GetParam();
    ButtonState b;
    std::vector<int> seen;
    for (const auto& f : c.frames) {
        if (f.press_before) b.press();
        // Has to follow the press, or the frame would not see it.
        b.latch();
        int n = 0;
        for (int s = 0; s < f.steps; ++s) {
            b.begin_fixed_step();
            if (b.down(true)) ++n;
        }
        b.end_fixed_steps();
        seen.push_back(n);
        // Lets go after every frame so that the next press is a new one. A press no step has seen
        // yet survives this: in no_step_carries_over it is seen two frames later.
        b.release();
    }
    EXPECT_EQ(seen, c.seen_per_frame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ButtonFixedSteps,
    ::testing::Values(
        FixedCase{"one_step", {{true, 1}, {false, 1}}, {1, 0}},
        FixedCase{"several_steps", {{true, 3}, {false, 2}}, {1, 0}},
        FixedCase{"no_step_carries_over", {{true, 0}, {false, 0}, {false, 2}}, {0, 0, 1}},
        FixedCase{"second_press_after_seen", {{true, 1}, {true, 1}}, {1, 1}},
        FixedCase{"presses_while_waiting_join", {{true, 0}, {true, 2}, {false, 1}}, {0, 1, 0}}), dl::test::case_name);

TEST(ButtonState, DownAndUpAreTrueForOneFrameOutsideFixedSteps) {
    ButtonState b;
    b.press();
    b.latch();
    EXPECT_TRUE(b.held());
    EXPECT_TRUE(b.down(false));
    // A second latch without new events ends down but leaves held as it was.
    b.latch();
    EXPECT_TRUE(b.held());
    EXPECT_FALSE(b.down(false));
    b.release();
    b.latch();
    EXPECT_FALSE(b.held());
    EXPECT_TRUE(b.up(false));
    b.latch();
    EXPECT_FALSE(b.up(false));
}

TEST(ButtonState, TapBetweenFramesStillShowsDownAndUp) {
    ButtonState b;
    b.press();
    b.release();
    b.latch();
    // The button is already up when the frame begins, so held is false although both edges are
    // reported.
    EXPECT_FALSE(b.held());
    EXPECT_TRUE(b.down(false));
    EXPECT_TRUE(b.up(false));
}

TEST(ButtonState, HeldStateIsTheFramesNotTheLiveOne) {
    ButtonState b;
    b.latch();
    b.press();  // arrives mid-frame: the frame keeps reading released
    EXPECT_FALSE(b.held());
    EXPECT_FALSE(b.down(false));
    b.latch();
    EXPECT_TRUE(b.held());
}

}  // namespace
}  // namespace dl
