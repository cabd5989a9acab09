/*
 * Runs an engine through the frame loop to check that changed preferences are committed while
 * frames pass and at a scene switch, and that the loop turns seconds into frames and stops at a
 * quit request. The fixture opens a store in a temporary directory, makes it current and adds the
 * system to the engine; its destructor undoes this in reverse. A quit request outlives the loop
 * that saw it, so it has to be cleared before later tests run frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppSystem.h"
#include "app/FrameLoop.h"
#include "prefs/PreferenceStore.h"
#include "services/Quit.h"

#include "kit/TempDir.h"

namespace dl {
namespace {

class AppSystemTest : public testing::Test {
protected:
    AppSystemTest() {
        EXPECT_TRUE(store.open(dir_.path()));
        store.make_current();
        engine.add_system(system);
    }
    ~AppSystemTest() override {
        engine.remove_system(system);
        store.close();
        clear_quit_request();
    }

    // Declaration order matters: the directory outlives the store opened in it, and the engine
    // exists before the system and loop built on it.
    test::TempDir dir_{"dl-app-system"};
    PreferenceStore store;
    Engine engine{1};
    AppSystem system{engine};
    FrameLoop frames{engine, FrameLoop::kHeadlessFramesPerSecond};
};

TEST_F(AppSystemTest, CommitsChangedPrefsFromTheFrameLoop) {
    frames.run_frames(1);
    const auto before = store.commit_count();
    store.set_int("Cashing", 5);
    frames.run_frames(40);  // two thirds of a second of frames
    EXPECT_EQ(store.commit_count(), before + 1);
    EXPECT_EQ(store.dirty_count(), 0u);
}

TEST_F(AppSystemTest, CommitsAtEverySceneSwitch) {
    store.set_int("Cashing", 5);
    const auto before = store.commit_count();
    engine.reset_scene("Next");
    EXPECT_EQ(store.commit_count(), before + 1);
    EXPECT_EQ(store.dirty_count(), 0u);
}

TEST(FrameLoop, SecondsRoundToWholeFramesOfTheFixedTime) {
    Engine engine{1};
    FrameLoop frames(engine, FrameLoop::kHeadlessFramesPerSecond);
    EXPECT_TRUE(frames.run_seconds(1.0));
    EXPECT_EQ(frames.frames_run(), 60);
    EXPECT_TRUE(frames.run_seconds(0.024));  // 1.44 frames
    EXPECT_EQ(frames.frames_run(), 61);
    // 0.025 s at 60 frames a second is 1.5, which rounds up to 2, so the count goes from 61 to 63.
    EXPECT_TRUE(frames.run_seconds(0.025));  // 1.5 frames
    EXPECT_EQ(frames.frames_run(), 63);
    EXPECT_FLOAT_EQ(engine.time().unscaled_delta, 1.0f / 60.0f);
}

TEST(FrameLoop, StopsAtAQuitRequest) {
    Engine engine{1};
    FrameLoop frames(engine, FrameLoop::kHeadlessFramesPerSecond);
    request_quit();
    EXPECT_FALSE(frames.step());
    EXPECT_FALSE(frames.run_frames(5));
    EXPECT_EQ(frames.frames_run(), 0);
    clear_quit_request();
    EXPECT_TRUE(frames.run_frames(5));
    EXPECT_EQ(frames.frames_run(), 5);
}

TEST(FrameLoop, MeasuredTimeNeverGoesBackwards) {
    Engine engine{1};
    FrameLoop frames(engine, 0);
    EXPECT_TRUE(frames.run_frames(3));
    EXPECT_GE(engine.time().unscaled_delta, 0.0f);
    EXPECT_GT(engine.time().unscaled_time, 0.0);  // the first frame counts as 1/60 s
}

}  // namespace
}  // namespace dl
