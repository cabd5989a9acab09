/*
 * Pins the scalar helpers of dl at the inputs where they could plausibly go wrong: ends, ties,
 * zero lengths, NaN and values beyond the int range. Each test stands alone and shares nothing but
 * the NaN constant. Where a test walks a table, the failing input is streamed into the message, so
 * a broken row can be told from its neighbours. Exact comparison is kept for results that must
 * come out exactly, and a tolerance is given where rounding in the angle or wrap arithmetic may
 * show.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "math/Math.h"

namespace {

// Also used in the double table for truncate_to_int, since widening a float NaN still gives a NaN.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Lerp, ClampsTButUnclampedDoesNot) {
    struct Case { float t, clamped, unclamped; } cases[] = {
        {-1.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 10.0f}, {0.25f, 12.5f, 12.5f},
        {1.0f, 20.0f, 20.0f}, {2.0f, 20.0f, 30.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dl::lerp(10.0f, 20.0f, c.t), c.clamped) << "t " << c.t;
        EXPECT_FLOAT_EQ(dl::lerp_unclamped(10.0f, 20.0f, c.t), c.unclamped) << "t " << c.t;
    }
    // A NaN t must act like 0 and give the start, instead of spreading NaN into the result.
    EXPECT_FLOAT_EQ(dl::lerp(10.0f, 20.0f, kNaN), 10.0f);
}

TEST(InverseLerp, ClampsAndSurvivesEqualEnds) {
    EXPECT_FLOAT_EQ(dl::inverse_lerp(10, 20, 15), 0.5f);
    // A falling range works without swapping the ends: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(dl::inverse_lerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(dl::inverse_lerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(dl::inverse_lerp(10, 20, 0), 0.0f);
    // Equal ends would make this 0 / 0; the answer must be 0, not NaN.
    EXPECT_FLOAT_EQ(dl::inverse_lerp(5, 5, 5), 0.0f);
}

TEST(LerpAngle, GoesTheShorterWayThroughZero) {
    // 350 -> 10 must climb through 360 (== 0), never fall back through 180.
    float previous = 350.0f;
    for (int i = 1; i <= 10; ++i) {
        const float v = dl::lerp_angle(350.0f, 10.0f, i / 10.0f);
        EXPECT_GT(v, previous) << "step " << i;
        // The result is not wrapped: the last step gives 370, not 10, which is why the climb can
        // be checked with a plain comparison.
        EXPECT_LE(v, 370.0f + 1e-3f);
        previous = v;
    }
    // Halfway is 350 + 0.5 * 20 = 360, which repeat brings to 0. A value slightly under 360 would
    // stay there and fail.
    EXPECT_NEAR(dl::repeat(dl::lerp_angle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(dl::repeat(dl::lerp_angle(350.0f, 10.0f, 1.0f), 360.0f), 10.0f, 1e-3f);
    EXPECT_NEAR(dl::lerp_angle(10.0f, 350.0f, 0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(dl::lerp_angle(0.0f, 90.0f, 2.0f), 90.0f, 1e-3f);  // t clamped
}

TEST(DeltaAngle, StaysWithinHalfTurn) {
    // The range is open at -180 and closed at 180: 0 to 540 is one and a half turns and gives 180,
    // while 0 to -190 goes the other way round and gives 170.
    struct Case { float from, to, expected; } cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180},
        {0, -190, 170}, {720, 45, 45}, {-30, 30, 60}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(dl::delta_angle(c.from, c.to), c.expected, 1e-3f) << c.from << " -> " << c.to;
}

TEST(SmoothStep, IsCubicHermiteOfClampedT) {
    // The curve is 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    struct Case { float t, expected; } cases[] = {
        {-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dl::smooth_step(0, 1, c.t), c.expected) << "t " << c.t;
        EXPECT_FLOAT_EQ(dl::smooth_step(10, 30, c.t), 10 + 20 * c.expected) << "t " << c.t;
    }
}

TEST(PingPong, IsTriangleWave) {
    // With length 2 the wave repeats every 4: t = 3 is on the way down and gives 1, and t = -1
    // matches t = 3.
    struct Case { float t, expected; } cases[] = {
        {0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {6, 2}, {-1, 1}, {-2, 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(dl::ping_pong(c.t, 2), c.expected, 1e-5f) << "t " << c.t;
    EXPECT_EQ(dl::ping_pong(3, 0), 0.0f);
}

TEST(Repeat, WrapsIntoLength) {
    // Negative t wraps upward, unlike fmod: -1 in length 3 gives 2. A length of 0 gives 0.
    struct Case { float t, len, expected; } cases[] = {
        {5, 3, 2}, {-1, 3, 2}, {3, 3, 0}, {0, 3, 0}, {370, 360, 10}, {-10, 360, 350}, {2, 0, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(dl::repeat(c.t, c.len), c.expected, 1e-4f) << c.t << " % " << c.len;
    // In float, 1 - 1e-9 rounds to 1, so the length itself is allowed here as a result.
    const float tiny = dl::repeat(-1e-9f, 1.0f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LE(tiny, 1.0f);
}

TEST(MoveTowards, StepsWithoutOvershoot) {
    EXPECT_FLOAT_EQ(dl::move_towards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(dl::move_towards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(dl::move_towards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(dl::move_towards(10, 10, 3), 10);
}

TEST(Sign, ZeroCountsAsPositive) {
    EXPECT_EQ(dl::sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so its sign bit must not turn the answer to -1.
    EXPECT_EQ(dl::sign(-0.0f), 1.0f);
    EXPECT_EQ(dl::sign(2.0f), 1.0f);
    EXPECT_EQ(dl::sign(-1e-20f), -1.0f);
}

TEST(Approximately, UsesRelativeAndAbsoluteTolerance) {
    // Near 0 an absolute limit between 7e-6 and 9e-6 decides; near 1e6 the limit grows with the
    // values, so a gap of 0.5 passes and 2 does not.
    struct Case { float a, b; bool expected; } cases[] = {
        {1, 1, true}, {1, 1.0000001f, true}, {1, 1.0001f, false}, {0, 7e-6f, true}, {0, 9e-6f, false},
        {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2, false}, {-1, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dl::approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(RoundToInt, RoundsHalfAwayFromZero) {
    // Converting a NaN or an out-of-range float to int is undefined in C++, so these rows demand 0
    // and the nearest int limit instead.
    struct Case { float v; int expected; } cases[] = {
        {2.5f, 3}, {-2.5f, -3}, {0.5f, 1}, {-0.5f, -1}, {1.4f, 1}, {-1.4f, -1}, {1.6f, 2},
        {kNaN, 0}, {1e20f, INT_MAX}, {-1e20f, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(dl::round_to_int(c.v), c.expected) << c.v;
}

TEST(TruncateToInt, CutsTowardZeroAndHoldsToTheIntRange) {
    struct Case { double v; int expected; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {0, 0}, {kNaN, 0}, {1e30, INT_MAX}, {-1e30, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX}, {2147483647.5, INT_MAX}, {-2147483648.5, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(dl::truncate_to_int(c.v), c.expected) << c.v;
}

TEST(Clamp, BoundsAndNaN) {
    EXPECT_EQ(dl::clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(dl::clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    // NaN comes back as the lower bound, so it cannot pass through a clamp.
    EXPECT_EQ(dl::clamp(kNaN, 1.0f, 3.0f), 1.0f);
    EXPECT_EQ(dl::clamp(7, 0, 3), 3);
    EXPECT_EQ(dl::clamp(-7, 0, 3), 0);
    EXPECT_EQ(dl::clamp01(0.3f), 0.3f);
}

}  // namespace
