// A recorded visit plays back to the same state, holds the player's own input back while it
// plays, and never changes the saved values the player has.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "kit/EngineWorld.h"
#include "playback/Replays.h"
#include "prefs/PreferenceStore.h"

namespace {

// Drives by the W key, wanders by the random generator, and earns on B: what a replay must
// reproduce, and must not pay out twice.
class Driver final : public dl::Behaviour {
public:
    static inline double last_x = 0;
    double x = 0;
    void fixed_update() override {
        if (dl::input().key("W")) x += 1;
        if (dl::input().key_down("W")) x += 100;  // a fresh press, not one held from before
        x += dl::input().axis("Vertical") * 0.5;
        x += dl::random().value() * 0.001;
        last_x = x;
    }
    void update() override {
        if (dl::input().key_down("B")) dl::prefs().set_int("Cashing", dl::prefs().get_int("Cashing") + 10);
    }
};

class LotContent final : public dl::ContentSource {
public:
    bool has_scene(std::string_view name) const override { return name == "Lot"; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override { return std::make_unique<Builder>(); }
    dl::GameObject& instantiate(dl::Scene&, std::string_view name, dl::Transform*) override {
        throw std::runtime_error("no template " + std::string(name));
    }
    dl::GameObject& clone(dl::Scene& s, const dl::GameObject& o, dl::Transform* parent) override {
        return s.create_object(o.name(), parent);
    }

private:
    struct Builder final : dl::SceneBuilder {
        bool step(dl::Scene& into, double) override {
            into.create_object("Car").add_component<Driver>();
            return true;
        }
        float progress() const override { return 1; }
    };
};

class ReplayPlay : public testing::Test {
protected:
    ReplayPlay() : world({"playback", "input"}) {
        world.engine.set_content(&content);
        world.engine.set_blocking_loads(true);
        store.make_current();
        replays = dl::playback::replays();
    }
    ~ReplayPlay() override { dl::input().release_all(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.engine.frame(dl::test::kFrame);
    }
    // Frames as the frame loop runs them while a replay plays: the recorded lengths.
    void play_to_end() {
        for (int i = 0; i < 10000 && replays->mode() != dl::playback::Replays::Mode::Finished; ++i) {
            const dl::FramePlan plan = dl::frame_schedule()();
            if (plan.kind == dl::FramePlan::Kind::Given) world.engine.frame(plan.dt);
            else if (plan.kind == dl::FramePlan::Kind::Measured) world.engine.frame(dl::test::kFrame);
        }
    }
    // A short drive: W held, B pressed twice (20 earned).
    dl::playback::Replay drive() {
        world.engine.load_scene("Lot");
        frames(1);
        dl::input().press_key("W");
        frames(30);
        dl::input().tap_key("B");
        frames(10);
        dl::input().release_key("W");
        dl::input().tap_key("B");
        frames(20);
        return replays->recording();
    }

    LotContent content;
    dl::PreferenceStore store;
    dl::test::EngineWorld world;
    dl::playback::Replays* replays = nullptr;
};

TEST_F(ReplayPlay, ADriveReplaysToTheSameState) {
    ASSERT_NE(replays, nullptr);
    store.set_int("Cashing", 100);
    const auto replay = drive();
    const double driven = Driver::last_x;
    EXPECT_GT(driven, 25);
    EXPECT_EQ(store.get_int("Cashing"), 120);
    // Later frames wander on; the replay starts where the drive did.
    frames(50);
    replays->play(replay);
    play_to_end();
    EXPECT_EQ(Driver::last_x, driven);
}

TEST_F(ReplayPlay, WatchingNeverChangesSavedValues) {
    store.set_int("Cashing", 100);
    const auto replay = drive();
    store.set_int("Cashing", 500);  // spent and earned since
    replays->play(replay);
    play_to_end();
    // The replay earned its 20 again, in its copy of the values it started with.
    EXPECT_EQ(dl::prefs().get_int("Cashing"), 120);
    EXPECT_NE(&dl::prefs(), &store);
    replays->stop();
    EXPECT_EQ(&dl::prefs(), &store);
    EXPECT_EQ(store.get_int("Cashing"), 500);
}

TEST_F(ReplayPlay, ThePlayersKeysAreHeldBackAndGoToTheViewer) {
    const auto replay = drive();
    const double driven = Driver::last_x;
    replays->play(replay);
    frames(1);  // the map loads
    dl::input().press_key("W");  // would drive the car half a second more
    dl::input().tap_key("C");
    play_to_end();
    EXPECT_EQ(Driver::last_x, driven);
    EXPECT_FALSE(dl::input().key("W"));
    const auto keys = replays->take_viewer_keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1], "C");
}

TEST_F(ReplayPlay, SeekingBackRunsTheDriveAgainFromItsStart) {
    const auto replay = drive();
    const double driven = Driver::last_x;
    replays->play(replay);
    play_to_end();
    replays->seek(0.2);
    for (int i = 0; i < 100 && (replays->seeking() || replays->mode() != dl::playback::Replays::Mode::Playing); ++i) {
        const dl::FramePlan plan = dl::frame_schedule()();
        world.engine.frame(plan.kind == dl::FramePlan::Kind::Given ? plan.dt : dl::test::kFrame);
    }
    // The seek ends on the frame that reaches the point; the loop's next turn plays on one more.
    EXPECT_NEAR(replays->position_seconds(), 0.2 + 1.0 / 60, 1e-4);
    EXPECT_LT(Driver::last_x, driven);
    play_to_end();
    EXPECT_EQ(Driver::last_x, driven);
}

TEST_F(ReplayPlay, AKeyHeldAsTheMapStartsIsHeldInItsReplay) {
    // W goes down before the map and is held into it, its axis half eased in.
    dl::input().press_key("W");
    frames(5);
    world.engine.load_scene("Lot");
    frames(1);
    frames(20);
    dl::input().release_key("W");
    frames(10);
    const auto replay = replays->recording();
    const double driven = Driver::last_x;
    EXPECT_EQ(replay.input.held_keys, std::vector<std::string>{"w"});
    // Meanwhile the player backs off with S: another axis value, nothing held.
    dl::input().press_key("S");
    frames(30);
    dl::input().release_key("S");
    replays->play(replay);
    play_to_end();
    EXPECT_EQ(Driver::last_x, driven);
}

TEST_F(ReplayPlay, WatchingInPlaceIsLeftOutOfTheTape) {
    world.engine.load_scene("Lot");
    frames(1);
    dl::input().press_key("W");
    dl::input().press_key("S");
    frames(30);
    // The game stands still while the kept minutes show: presses are the viewer's, letting go
    // of what was held reaches the game, and random numbers drawn meanwhile are given back.
    dl::set_time_scale(0);
    replays->set_watching(true);
    frames(3);
    dl::input().release_key("W");
    dl::input().press_key("C");
    dl::input().add_gamepad(0);
    dl::input().press_gamepad_button(0, "b");
    for (int i = 0; i < 5; ++i) (void)dl::random().value();
    frames(40);
    dl::input().release_key("C");
    dl::input().release_gamepad_button(0, "b");
    replays->set_watching(false);
    dl::set_time_scale(1);
    EXPECT_FALSE(dl::input().key("W"));
    EXPECT_FALSE(dl::input().key("C"));
    EXPECT_EQ(replays->take_viewer_keys(), (std::vector<std::string>{"C", "Escape"}));
    frames(20);
    dl::input().release_key("S");
    frames(5);
    const auto replay = replays->recording();
    const double driven = Driver::last_x;
    // None of the 43 frames of watching is on the tape (the recording starts as the map does,
    // after the frame that loads it), and the drive replays to the same state.
    EXPECT_EQ(replay.frames, 30u + 20 + 5);
    replays->play(replay);
    play_to_end();
    EXPECT_EQ(Driver::last_x, driven);
}

TEST_F(ReplayPlay, ThePlayersFingersGoToTheViewersButtonsNotTheGame) {
    const auto replay = drive();
    replays->play(replay);
    frames(1);
    dl::input().touch_down(5, 100, 200);
    EXPECT_EQ(dl::input().touch_count(), 0);
    dl::input().touch_up(5, 100, 200);
    const auto taps = replays->take_viewer_taps();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].x, 100);
    EXPECT_EQ(taps[0].y, 200);
}

TEST(ReplayViewerKeys, GamepadButtonsStandForTheViewersKeys) {
    using dl::playback::Replays;
    EXPECT_EQ(Replays::viewer_key_of("a"), "Space");
    EXPECT_EQ(Replays::viewer_key_of("dpleft"), "Left");
    EXPECT_EQ(Replays::viewer_key_of("rightshoulder"), "Right");
    EXPECT_EQ(Replays::viewer_key_of("y"), "C");
    EXPECT_EQ(Replays::viewer_key_of("b"), "Escape");
    EXPECT_EQ(Replays::viewer_key_of("leftstick"), "");
}

}  // namespace
