/*
 * Checks routines and delayed calls, both started by the name under which Waiter registers them.
 * The tests advance the engine in frames of 1/60 s and read Waiter's counters to see how far a
 * routine or call has come, and running_routines to see that nothing is left behind. Waits are
 * checked one frame before they are due and again two frames later, which leaves room for rounding
 * in the summed time.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/Registry.h"

#include "kit/Cases.h"

namespace {

class Waiter final : public dl::Behaviour {
public:
    int stage = 0;
    int ticks = 0;
    int calls = 0;
    // stage tells how far the routine is: 0 not started, 1 waiting, 2 finished.
    dl::Routine WaitHalf() {
        stage = 1;
        co_await dl::seconds(0.5);
        stage = 2;
    }
    // Has no end of its own and uses the component on each pass, so the engine has to stop it when
    // its owner is switched off or destroyed.
    dl::Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await dl::next_frame();
        }
    }
    void Ping() { ++calls; }
};

}  // namespace

DL_COMPONENT(Waiter) {
    t.routine("WaitHalf", &Waiter::WaitHalf);
    t.routine("Ticker", &Waiter::Ticker);
    t.op("Ping", &Waiter::Ping);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct WaitCase {
    float scale;
    int frames_before_done;  // frames after which the wait is still running
    friend std::ostream& operator<<(std::ostream& os, const WaitCase& c) {
        return os << "scale " << c.scale;
    }
};

class RoutineWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, InScaledTime) {
    const auto c = GetParam();
    dl::Engine engine;
    engine.set_time_scale(c.scale);
    auto& w = engine.scene().create_object("A").add_component<Waiter>();
    ASSERT_TRUE(w.start_routine("WaitHalf"));
    EXPECT_EQ(w.stage, 1);  // runs to its first wait at once
    for (int i = 0; i < c.frames_before_done; ++i) engine.frame(kFrame);
    EXPECT_EQ(w.stage, 1);
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(w.stage, 2);
    EXPECT_EQ(engine.running_routines(), 0u);
}

// The wait is 0.5 s of scaled time: 30 frames at scale 1, 60 at 0.5 and 15 at 2. Each case gives
// one frame less.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineWaits, testing::Values(WaitCase{1.0f, 29}, WaitCase{0.5f, 59}, WaitCase{2.0f, 14}),
dl::test::case_name);

TEST(Routines, StopWhenTheObjectIsDeactivated) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    auto& w = go.add_component<Waiter>();
    w.start_routine("Ticker");
    engine.frame(kFrame);
    engine.frame(kFrame);
    // One tick at the start, which runs up to the first wait, and one for each of the two frames.
    EXPECT_EQ(w.ticks, 3);
    go.set_active(false);
    // Coming back must not resume the routine, even with no frame between off and on.
    go.set_active(true);
    for (int i = 0; i < 5; ++i) engine.frame(kFrame);
    EXPECT_EQ(w.ticks, 3);
    EXPECT_EQ(engine.running_routines(), 0u);
}

TEST(Routines, StopWhenTheOwnerIsDestroyed) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    go.add_component<Waiter>().start_routine("Ticker");
    engine.destroy(go);
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(engine.running_routines(), 0u);
}

TEST(Routines, UnknownNameIsReportedNotStarted) {
    dl::Engine engine;
    auto& w = engine.scene().create_object("A").add_component<Waiter>();
    EXPECT_FALSE(w.start_routine("Nope"));
    EXPECT_EQ(engine.running_routines(), 0u);
}

TEST(DelayedCalls, RunByNameAfterTheirDelay) {
    dl::Engine engine;
    auto& w = engine.scene().create_object("A").add_component<Waiter>();
    ASSERT_TRUE(w.invoke("Ping", 0.1f));
    EXPECT_TRUE(w.is_invoking("Ping"));
    // 0.1 s is six frames; five make 0.083 s. The count of 1 after two more shows that the call
    // isn't repeated.
    for (int i = 0; i < 5; ++i) engine.frame(kFrame);
    EXPECT_EQ(w.calls, 0);
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(w.calls, 1);
    EXPECT_FALSE(w.is_invoking("Ping"));
    EXPECT_FALSE(w.invoke("Missing", 0.1f));
}

TEST(DelayedCalls, CancelledCallsDoNotRun) {
    dl::Engine engine;
    auto& w = engine.scene().create_object("A").add_component<Waiter>();
    w.invoke("Ping", 0.05f);
    w.cancel_invoke("Ping");
    // Ten frames run well past the three that 0.05 s would take.
    for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    EXPECT_EQ(w.calls, 0);
}

}  // namespace
