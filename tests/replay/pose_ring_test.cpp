// The kept minutes of a drive: a ring that holds only its set length, gives the poses between
// samples, and takes all its memory when it is made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "replay/PoseRing.h"

namespace {

std::vector<TrackedPose> at_x(float x, float yaw_degrees = 0) {
    const float h = yaw_degrees * 0.5f * 0.0174533f;
    return {{{x, 0, 0}, dl::Quat{0, std::sin(h), 0, std::cos(h)}}, {{0, x, 0}, dl::Quat{}}};
}

TEST(PoseRing, KeepsOnlyTheLastMinutesInTheMemoryItStartedWith) {
    PoseRing ring(2, 120, 0.5);
    const std::size_t bytes = ring.memory_bytes();
    EXPECT_GE(bytes, ring.capacity() * 2 * PoseRing::kPoseBytes);
    for (int i = 0; i <= 600; ++i) ring.add(i * 0.5, at_x(static_cast<float>(i)));  // five minutes
    EXPECT_EQ(ring.memory_bytes(), bytes);
    EXPECT_EQ(ring.size(), ring.capacity());
    EXPECT_DOUBLE_EQ(ring.newest(), 300);
    EXPECT_NEAR(ring.newest() - ring.oldest(), 120, 0.5);
    std::vector<TrackedPose> out;
    ring.poses_at(ring.oldest(), out);
    EXPECT_FLOAT_EQ(out[0].Position.x, static_cast<float>(ring.oldest() * 2));
    ring.poses_at(1e9, out);  // past the end: the newest
    EXPECT_FLOAT_EQ(out[1].Position.y, 600);
}

TEST(PoseRing, GivesThePosesBetweenSamples) {
    PoseRing ring(2, 10, 1);
    ring.add(0, at_x(0, 0));
    ring.add(1, at_x(4, 90));
    std::vector<TrackedPose> out;
    ring.poses_at(0.25, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].Position.x, 1, 1e-5);
    EXPECT_NEAR(out[1].Position.y, 1, 1e-5);
    // A quarter of the way through a quarter turn; rotations keep to 16 bits a part.
    EXPECT_NEAR(out[0].Rotation.y, std::sin(22.5f * 0.5f * 0.0174533f), 1e-4);
    ring.poses_at(-5, out);  // before the start: the oldest
    EXPECT_FLOAT_EQ(out[0].Position.x, 0);
}

TEST(PoseRing, ATimeNotAfterTheNewestReplacesIt) {
    PoseRing ring(2, 10, 1);
    ring.add(0, at_x(0));
    ring.add(1, at_x(1));
    EXPECT_FALSE(ring.due(1.5));
    EXPECT_TRUE(ring.due(2));
    ring.add(1, at_x(7));
    EXPECT_EQ(ring.size(), 2u);
    std::vector<TrackedPose> out;
    ring.poses_at(1, out);
    EXPECT_FLOAT_EQ(out[0].Position.x, 7);
    // A set of poses of the wrong size is not a sample.
    ring.add(5, std::vector<TrackedPose>(3));
    EXPECT_EQ(ring.size(), 2u);
}

}  // namespace
