/*
 * Drives a dl::Engine by hand with chosen frame times and checks which component and system hooks
 * run, how often and in what order. Recorder components count their updates and, while g_events
 * points at a list, append entries such as "A:update" to it; OrderSystem writes to the same list,
 * so one comparison covers both. A test that wants the list sets g_events before it adds
 * components, because awake and enable run inside add_component on an active object, and nulls it
 * before the list dies. The last test needs no engine and checks dl::Random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Registry.h"

#include "kit/Cases.h"

namespace {

// Points at a list owned by the running test, or is null when nothing is noted. Recorder and
// SwitchOn check for null; OrderSystem doesn't, so its hooks may run only while a list is set.
std::vector<std::string>* g_events = nullptr;

// Records every callback it gets, in order.
class Recorder final : public dl::Behaviour {
public:
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    // Counts apart from noting, so the counters also work in tests that keep no list.
    void fixed_update() override { ++fixed; note("fixed"); }
    void update() override { ++updates; note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    int fixed = 0;
    int updates = 0;

private:
    void note(const char* what) {
        if (g_events) g_events->push_back(name() + ":" + what);
    }
};

class OrderSystem final : public dl::System {
public:
    void begin_frame(float) override { g_events->push_back("input"); }
    // Cuts the printed step to four characters, so 0.020000 is noted as "physics 0.02".
    void fixed_step(float dt) override { g_events->push_back("physics " + std::to_string(dt).substr(0, 4)); }
    void render() override { g_events->push_back("render"); }
};

TEST(FrameLoop, CallsHooksInTheFrameOrder) {
    std::vector<std::string> events;
    g_events = &events;
    dl::Engine engine;
    OrderSystem sys;
    engine.add_system(sys);
    auto& go = engine.scene().create_object("A");
    go.add_component<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"A:awake", "A:enable"}));
    events.clear();
    // 0.02 s holds just one fixed step, so each hook appears once; start was held back until this
    // frame and comes before that step.
    engine.frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"input", "A:start", "A:fixed", "physics 0.02", "A:update", "A:late",
                                                "render"}));
    g_events = nullptr;
}

struct ScaleCase {
    float scale;
    int frames;
    // Whole steps of 0.02 s that fit into frames / 60 * scale seconds.
    int fixed_steps;
    friend std::ostream& operator<<(std::ostream& os, const ScaleCase& c) {
        return os << "scale " << c.scale << " over " << c.frames << " frames";
    }
};

class FixedSteps : public testing::TestWithParam<ScaleCase> {};

TEST_P(FixedSteps, FollowScaledTime) {
    const auto c = GetParam();
    dl::Engine engine;
    engine.set_time_scale(c.scale);
    auto& r = engine.scene().create_object("A").add_component<Recorder>();
    for (int i = 0; i < c.frames; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(r.fixed, c.fixed_steps);
    EXPECT_EQ(r.updates, c.frames);
    EXPECT_NEAR(engine.time().frame_time, c.frames / 60.0 * c.scale, 1e-6);
}

// At scale 0.01, 60 frames add up to 0.01 s, half a step, so none runs; 120 frames reach 0.02 s
// and one does, which shows that the remainder carries over between frames. Three frames at full
// speed hold 0.05 s: two steps, with 0.01 s left.
INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         testing::Values(ScaleCase{1.0f, 60, 50}, ScaleCase{0.5f, 60, 25}, ScaleCase{0.01f, 60, 0},
                                         ScaleCase{0.01f, 120, 1}, ScaleCase{1.0f, 3, 2}),
                                         dl::test::case_name);

TEST(FrameLoop, CapsAFrameSpikeAtAThirdOfASecond) {
    dl::Engine engine;
    auto& r = engine.scene().create_object("A").add_component<Recorder>();
    engine.frame(5.0f);
    // The cap cuts frame_delta only; unscaled_delta, checked below, still reports the whole 5 s.
    EXPECT_FLOAT_EQ(engine.time().frame_delta, dl::Time::kMaxDelta);
    EXPECT_EQ(r.fixed, 16);  // 0.3333 s holds 16 whole steps of 0.02 s
    EXPECT_FLOAT_EQ(engine.time().unscaled_delta, 5.0f);
}

// The answer of delta() depends on the hook that asks: the 0.05 s frame runs two fixed steps that
// each see 0.02, then one update that sees 0.05.
TEST(FrameLoop, FixedDeltaIsTheStepInsideFixedUpdate) {
    struct Probe final : dl::Behaviour {
        float seen_fixed = 0, seen_update = 0;
        void fixed_update() override { seen_fixed = dl::time().delta(); }
        void update() override { seen_update = dl::time().delta(); }
    };
    dl::Engine engine;
    auto& p = engine.scene().create_object("A").add_component<Probe>();
    engine.frame(0.05f);
    EXPECT_FLOAT_EQ(p.seen_fixed, 0.02f);
    EXPECT_FLOAT_EQ(p.seen_update, 0.05f);
}

TEST(FrameLoop, InactiveObjectsGetNoUpdates) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    auto& r = go.add_component<Recorder>();
    go.set_active(false);
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(r.updates, 0);
    // The ten missed frames are not made up for: the next frame adds one update.
    go.set_active(true);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(r.updates, 1);
}

// Only the parent is switched, and the child's component follows it: nothing is called while the
// parent is off, its activation brings awake and enable, and switching it off again brings disable
// alone.
TEST(Lifecycle, AwakeWaitsForTheFirstActivation) {
    std::vector<std::string> events;
    g_events = &events;
    dl::Engine engine;
    auto& parent = engine.scene().create_object("P");
    parent.set_active(false);
    auto& child = engine.scene().create_object("C", &parent.transform());
    child.add_component<Recorder>();
    EXPECT_TRUE(events.empty());
    parent.set_active(true);
    EXPECT_EQ(events, (std::vector<std::string>{"C:awake", "C:enable"}));
    events.clear();
    parent.set_active(false);
    EXPECT_EQ(events, (std::vector<std::string>{"C:disable"}));
    g_events = nullptr;
}

// Both components sit on one object, so b's second update shows that set_enabled reaches only the
// component it is called on.
TEST(Lifecycle, DisablingAComponentStopsItsUpdatesOnly) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    auto& a = go.add_component<Recorder>();
    auto& b = go.add_component<Recorder>();
    engine.frame(1.0f / 60.0f);
    a.set_enabled(false);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 2);
}

// Uses no per-frame hook at all.
class Quiet final : public dl::Behaviour {};

// The engine stops calling hooks nobody on an object uses; a component added later that does use
// them is called from its first frame on, and a disabled one that comes back is called again.
TEST(FrameLoop, HooksSkippedForQuietObjectsReachComponentsAddedLater) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    go.add_component<Quiet>();
    for (int i = 0; i < 5; ++i) engine.frame(0.02f);
    auto& late = go.add_component<Recorder>();
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_EQ(late.updates, 2);
    EXPECT_EQ(late.fixed, 2);
    late.set_enabled(false);
    engine.frame(0.02f);
    late.set_enabled(true);
    engine.frame(0.02f);
    // Two updates from before and one since coming back; the frame spent disabled adds none.
    EXPECT_EQ(late.updates, 3);
}

// A map switches off many more objects than a pass visits; off, they leave the engine's hook
// lists and, on again, come back where the scene has them.
struct Switched {
    dl::Engine engine;
    std::vector<std::string> events;
    std::vector<dl::GameObject*> hidden;   // enough to make the lists let go of them
    Switched() {
        g_events = &events;
        // Created before the objects a test adds, so these take the first 100 places in the scene
        // order.
        for (int i = 0; i < 100; ++i) {
            auto& go = engine.scene().create_object("H" + std::to_string(i));
            go.add_component<Recorder>();
            hidden.push_back(&go);
        }
    }
    // The engine is declared before events and so is destroyed after it. Clearing the pointer
    // here, before either goes, keeps a hook called during the engine's teardown from writing to a
    // dead list.
    ~Switched() { g_events = nullptr; }
    // Gives the update entries of the test's own objects in call order. Names starting with H are
    // left out, so an object that should show up here needs another first letter.
    std::vector<std::string> updates() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.ends_with(":update") && !e.starts_with("H")) out.push_back(e);
        return out;
    }
    void hide() {
        for (auto* go : hidden) go->set_active(false);
    }
};

// Switches its target on in its update.
class SwitchOn final : public dl::Behaviour {
public:
    // Used once: update clears it, so later calls are only noted. While null, nothing is switched.
    dl::GameObject* target = nullptr;
    void update() override {
        if (g_events) g_events->push_back(name() + ":update");
        if (target) target->set_active(true);
        target = nullptr;
    }
};

TEST(FrameLoop, ObjectsSwitchedOnAgainAreUpdatedInTheSceneOrder) {
    Switched w;
    auto& a = w.engine.scene().create_object("A");
    a.add_component<Recorder>();
    auto& b = w.engine.scene().create_object("B");
    auto& rb = b.add_component<Recorder>();
    auto& c = w.engine.scene().create_object("C");
    c.add_component<Recorder>();
    w.engine.frame(1.0f / 60.0f);
    w.hide();
    b.set_active(false);
    // Frames in which the lists can let go of the objects that are off; B's count must stay at the
    // 1 it had.
    for (int i = 0; i < 3; ++i) w.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(rb.updates, 1);
    b.set_active(true);
    w.hidden[50]->set_active(true);
    // Drops the entries so far, among them the enable hooks of B and H50, so that one frame is
    // compared.
    w.events.clear();
    w.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(w.updates(), (std::vector<std::string>{"A:update", "B:update", "C:update"}));
    EXPECT_EQ(std::count(w.events.begin(), w.events.end(), "H50:update"), 1);
    EXPECT_EQ(std::count(w.events.begin(), w.events.end(), "H51:update"), 0);
}

// During a pass, an object switched on that comes later is updated in it; one that comes
// earlier waits for the next frame, as it would have had it never left the list.
TEST(FrameLoop, AnObjectSwitchedOnDuringAPassIsUpdatedInItWhenItComesLater) {
    Switched w;
    auto& early = w.engine.scene().create_object("Early");
    early.add_component<Recorder>();
    auto& first = w.engine.scene().create_object("First").add_component<SwitchOn>();
    auto& late = w.engine.scene().create_object("Late");
    late.add_component<Recorder>();
    auto& last = w.engine.scene().create_object("Last").add_component<SwitchOn>();
    w.engine.frame(1.0f / 60.0f);
    w.hide();
    early.set_active(false);
    late.set_active(false);
    for (int i = 0; i < 3; ++i) w.engine.frame(1.0f / 60.0f);
    // First switches on an object that comes after it, Last one that comes before it. Late's turn
    // is still ahead when First runs; Early's has passed when Last runs, so Early is missing from
    // this pass and leads the next.
    first.target = &late;
    last.target = &early;
    w.events.clear();
    w.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(w.updates(), (std::vector<std::string>{"First:update", "Late:update", "Last:update"}));
    w.events.clear();
    w.engine.frame(1.0f / 60.0f);
    EXPECT_EQ(w.updates(), (std::vector<std::string>{"Early:update", "First:update", "Late:update", "Last:update"}));
}

TEST(Random, SameSeedSameSequence) {
    dl::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.value();
        EXPECT_EQ(x, b.value());
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
        differs |= x != c.value();
        const int n = a.range(3, 7);
        EXPECT_EQ(n, b.range(3, 7));
        // The result isn't needed; the call keeps c as far along its sequence as a and b, so only
        // the seed differs.
        c.range(3, 7);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
    }
    EXPECT_TRUE(differs);
    // With equal bounds no number lies below the upper one, and the lower bound is returned.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
