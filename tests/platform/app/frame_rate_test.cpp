#include <gtest/gtest.h>

#include "app/FrameLoop.h"
#include "core/Engine.h"

namespace dl {
namespace {

// A window run held to a target rate: no frame comes sooner than its turn. (Only the lower bound
// is certain on a shared machine, so that is all this checks.)
TEST(FrameRate, AWindowRunWaitsForEachFramesTurn) {
    Engine engine;
    engine.set_target_frame_rate(200);
    FrameLoop frames(engine, 0);
    ASSERT_TRUE(frames.step());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(frames.step());
        EXPECT_GE(engine.time().unscaled_delta, 1.0f / 200 - 1e-4f);
    }
}

TEST(FrameRate, AHeadlessRunKeepsItsFixedFrameTime) {
    Engine engine;
    engine.set_target_frame_rate(30);
    FrameLoop frames(engine, FrameLoop::kHeadlessFramesPerSecond);
    ASSERT_TRUE(frames.step());
    EXPECT_FLOAT_EQ(engine.time().unscaled_delta, 1.0f / 60);
}

}  // namespace
}  // namespace dl
