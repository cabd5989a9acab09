/*
 * Drives TouchTracker with finger events and checks the list it publishes at each latch. Events
 * between two latches are gathered, and latch() turns them into one phase, position and delta for
 * each finger. A finished touch stays listed for the one frame that reports its end, and the next
 * latch drops it.
 */
#include "input/TouchTracker.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(TouchTracker, PhasesAndDeltasOverFrames) {
    TouchTracker t;
    t.down(7, {100, 200});
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].id, 7);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.touches()[0].delta, Vec2(0, 0));

    t.move(7, {110, 195});
    t.move(7, {130, 190});  // several moves in one frame add up
    t.latch();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t.touches()[0].position, Vec2(130, 190));
    // The delta is measured from the position at the previous latch: 130 - 100 = 30 and 190 - 200
    // = -10.
    EXPECT_EQ(t.touches()[0].delta, Vec2(30, -10));

    t.latch();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(t.touches()[0].delta, Vec2(0, 0));

    t.up(7, {135, 190});
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t.touches()[0].delta, Vec2(5, 0));

    t.latch();
    EXPECT_TRUE(t.touches().empty());
}

// The end is held back for a frame, so code that looks once a frame still sees the tap begin.
TEST(TouchTracker, TapWithinOneFrameIsBeganThenEnded) {
    TouchTracker t;
    t.down(1, {10, 10});
    t.up(1, {10, 10});
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Ended);
    t.latch();
    EXPECT_TRUE(t.touches().empty());
}

TEST(TouchTracker, FingersKeepTheirOwnStateAndOrder) {
    TouchTracker t;
    t.down(1, {0, 0});
    t.down(2, {50, 50});
    t.latch();
    t.move(2, {60, 50});
    t.cancel(1);
    t.latch();
    ASSERT_EQ(t.touches().size(), 2u);
    EXPECT_EQ(t.touches()[0].id, 1);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(t.touches()[1].id, 2);
    EXPECT_EQ(t.touches()[1].phase, TouchPhase::Moved);
    // Dropping the canceled finger moves finger 2 from index 1 to 0, so an index does not identify
    // a finger across frames; the id does.
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].id, 2);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Stationary);
}

TEST(TouchTracker, EventsForUnknownFingersAreIgnored) {
    TouchTracker t;
    t.move(3, {1, 1});
    t.up(4, {1, 1});
    t.cancel(5);
    t.latch();
    EXPECT_TRUE(t.touches().empty());
}

TEST(TouchTracker, SameIdAfterEndIsANewTouch) {
    TouchTracker t;
    t.down(1, {0, 0});
    t.latch();
    t.up(1, {0, 0});
    t.latch();
    // The ended touch is still listed when its id comes down again; the new touch must replace it,
    // not continue it or stand beside it.
    t.down(1, {40, 40});
    t.latch();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.touches()[0].position, Vec2(40, 40));
}

}  // namespace
}  // namespace dl
