/*
 * Checks the quaternion functions by what they do to vectors and by the angle between rotations,
 * rarely by comparing components, since q and -q are the same rotation. The small helpers carry
 * that idea and are shared by the tests. Angles are in degrees, and Euler angles are passed as
 * pitch (x), yaw (y), roll (z). The first tests fix the sign and order conventions that the later
 * expected values rest on; the rest cover building, blending and inverting rotations, and input
 * that has no proper answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/Math.h"

#include "kit/Cases.h"

namespace {

using dl::Quat;
using dl::Vec3;

// The tolerance applies to each component separately, not to the distance between the vectors.
void expect_vec_near(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation: q and -q both count.
void expect_same_rotation(Quat a, Quat b, float tol_deg = 0.01f) {
    // A NaN angle fails too, because no comparison with NaN is true.
    EXPECT_LT(dl::angle_between(a, b), tol_deg)
        << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y << ","
        << b.z << "," << b.w << ")";
}

bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Nothing is normalised here, so the helper can show that a function failed to return a unit
// quaternion.
float length(Quat q) { return std::sqrt(dl::dot(q, q)); }

TEST(QuatAxes, PositiveAnglesFollowLeftHandedConvention) {
    // Rotation about y: x' = x cos + z sin, z' = -x sin + z cos, so +90 takes (0,0,1) to (1,0,0).
    // Rotation about x: y' = y cos - z sin, z' = y sin + z cos, so +90 takes (0,0,1) to (0,-1,0).
    // Rotation about z: x' = x cos - y sin, y' = x sin + y cos, so +90 takes (1,0,0) to (0,1,0).
    struct Case { Quat q; Vec3 in, out; } cases[] = {
        {dl::angle_axis(90, Vec3::up()), Vec3::forward(), Vec3::right()},
        {dl::quat_from_euler(0, 90, 0), Vec3::forward(), Vec3::right()},
        {dl::quat_from_euler(0, -90, 0), Vec3::forward(), Vec3::left()},
        {dl::quat_from_euler(90, 0, 0), Vec3::forward(), Vec3::down()},
        {dl::quat_from_euler(-90, 0, 0), Vec3::forward(), Vec3::up()},
        {dl::quat_from_euler(0, 0, 90), Vec3::right(), Vec3::up()},
        {dl::quat_from_euler(0, 180, 0), Vec3::forward(), Vec3::back()},
        {Quat::identity(), Vec3{1, 2, 3}, Vec3{1, 2, 3}},
    };
    for (const auto& c : cases) expect_vec_near(c.q * c.in, c.out);
}

TEST(QuatEuler, AppliesRollThenPitchThenYaw) {
    // Three different non-zero components, so that a turn about any of the axes moves the vector.
    const Vec3 v{0.3f, -0.7f, 0.2f};
    const Quat q = dl::quat_from_euler(30, 40, 50);
    // Read from the inside out: roll 50 about forward, then pitch 30 about right, then yaw 40
    // about up. The argument order of quat_from_euler is therefore not the order in which the
    // turns are applied.
    const Vec3 by_steps =
        dl::angle_axis(40, Vec3::up()) * (dl::angle_axis(30, Vec3::right()) * (dl::angle_axis(50, Vec3::forward()) * v));
    expect_vec_near(q * v, by_steps);
    // The opposite order gives a different result, so the check above does tell them apart.
    const Vec3 reversed =
        dl::angle_axis(50, Vec3::forward()) * (dl::angle_axis(30, Vec3::right()) * (dl::angle_axis(40, Vec3::up()) * v));
    EXPECT_GT((q * v - reversed).length(), 0.1f);
    // Composition matches applying one after the other.
    const Quat a = dl::angle_axis(25, Vec3{1, 1, 0});
    const Quat b = dl::angle_axis(-70, Vec3{0, 1, 2});
    // In a product the right-hand factor acts first.
    expect_vec_near((a * b) * v, a * (b * v));
}

struct EulerCase {
    Vec3 in;
    Vec3 expected;  // read back in 0..360
    friend std::ostream& operator<<(std::ostream& os, const EulerCase& c) {
        return os << c.in.x << " " << c.in.y << " " << c.in.z;
    }
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Reading back gives one fixed form of the angles, not always the ones put in: (370, 725, -45)
// comes back as (10, 5, 315). Hence the two kinds of check, one on the angles and one on the
// rotation they rebuild.
TEST_P(EulerRoundTrip, ReadsBackSameRotationInRange) {
    const EulerCase& c = GetParam();
    const Quat q = dl::quat_from_euler(c.in);
    const Vec3 e = dl::euler_angles(q);
    // The range is half open: a full turn has to read as 0, never as 360.
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // delta_angle takes the short way round the circle, so 359.99 counts as close to 0 where a
    // plain subtraction would be off by almost 360.
    EXPECT_NEAR(dl::delta_angle(e.x, c.expected.x), 0.0f, 0.05f) << "pitch " << e.x;
    EXPECT_NEAR(dl::delta_angle(e.y, c.expected.y), 0.0f, 0.05f) << "yaw " << e.y;
    EXPECT_NEAR(dl::delta_angle(e.z, c.expected.z), 0.0f, 0.05f) << "roll " << e.z;
    // This holds in gimbal lock as well, where yaw and roll differ from the input but must still
    // describe the same rotation.
    expect_same_rotation(dl::quat_from_euler(e), q, 0.1f);
}

// The last case combines two rules: 450 wraps to a pitch of 90, which is gimbal lock, so yaw
// becomes 30 - 20 = 10 and roll 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip, ::testing::Values(
    EulerCase{{0, 0, 0}, {0, 0, 0}},
    EulerCase{{10, 20, 30}, {10, 20, 30}},
    EulerCase{{45, 200, 300}, {45, 200, 300}},
    EulerCase{{-10, -20, -30}, {350, 340, 330}},
    EulerCase{{370, 725, -45}, {10, 5, 315}},
    EulerCase{{-720, 360, 360}, {0, 0, 0}},
    // Pitch past 90 reads back as the equivalent pitch below 90 with yaw and roll flipped.
    EulerCase{{120, 0, 0}, {60, 180, 180}},
    // Close to gimbal lock the three angles still separate.
    EulerCase{{89.9f, 30, 20}, {89.9f, 30, 20}},
    EulerCase{{-89.9f, 30, 20}, {270.1f, 30, 20}},
    // In gimbal lock roll reads 0 and yaw carries what is left: yaw - roll looking down,
    // yaw + roll looking up.
    EulerCase{{90, 45, 0}, {90, 45, 0}},
    EulerCase{{90, 30, 20}, {90, 10, 0}},
    EulerCase{{-90, 30, 20}, {270, 50, 0}},
    EulerCase{{450, 30, 20}, {90, 10, 0}}),
    dl::test::case_name);

TEST(QuatEuler, UnnormalisedInputReadsLikeNormalised) {
    const Quat q = dl::quat_from_euler(10, 20, 30);
    // Three times the length but the same rotation, so the length must cancel out when the angles
    // are read.
    const Quat big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    expect_vec_near(dl::euler_angles(big), Vec3{10, 20, 30}, 1e-3f);
}

TEST(LookRotation, BuildsBasisFromForwardAndUp) {
    struct Case { Vec3 forward, up; } cases[] = {
        {Vec3::forward(), Vec3::up()}, {Vec3::right(), Vec3::up()}, {Vec3::back(), Vec3::up()},
        {Vec3{1, 1, 1}, Vec3::up()}, {Vec3{0, -1, 3}, Vec3::up()}, {Vec3::forward(), Vec3::right()},
        {Vec3{2, 0, 0}, Vec3{0, 5, 1}},
    };
    for (const auto& c : cases) {
        const Quat q = dl::look_rotation(c.forward, c.up);
        // The expected axes are built independently of the quaternion. Neither input needs unit
        // length, and up need not be at right angles to forward.
        const Vec3 z = c.forward.normalized();
        // The order of the cross product matters: up x forward gives right here, and swapping the
        // two would mirror the basis.
        const Vec3 x = dl::cross(c.up, z).normalized();
        EXPECT_NEAR(length(q), 1.0f, 1e-5f);
        expect_vec_near(q * Vec3::forward(), z);
        expect_vec_near(q * Vec3::right(), x);
        // The resulting up is worked out from the other two axes, so it equals the given up only
        // when that is a unit vector at right angles to forward.
        expect_vec_near(q * Vec3::up(), dl::cross(z, x));
    }
    expect_same_rotation(dl::look_rotation(Vec3::right()), dl::quat_from_euler(0, 90, 0));
    expect_same_rotation(dl::look_rotation(Vec3::back()), dl::quat_from_euler(0, 180, 0));
}

// A forward of zero or nearly zero length falls back to the default forward. When up is zero or
// parallel to forward, the direction must still be honoured.
TEST(LookRotation, DegenerateInputsGiveSaneRotation) {
    struct Case { Vec3 forward, up, expected_forward; } cases[] = {
        {Vec3::zero(), Vec3::up(), Vec3::forward()},
        {Vec3{1e-7f, 0, 0}, Vec3::up(), Vec3::forward()},
        {Vec3::up(), Vec3::up(), Vec3::up()},
        {Vec3::down(), Vec3::up(), Vec3::down()},
        {Vec3{0, 3, 0}, Vec3{0, -2, 0}, Vec3::up()},
        {Vec3::right(), Vec3::zero(), Vec3::right()},
        {Vec3::back(), Vec3::forward(), Vec3::back()},
    };
    for (const auto& c : cases) {
        const Quat q = dl::look_rotation(c.forward, c.up);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(length(q), 1.0f, 1e-5f);
        // Only the direction is checked: without a usable up the roll is open, and a change may
        // pick another one.
        expect_vec_near(q * Vec3::forward(), c.expected_forward);
    }
}

// Opposite vectors are the hard case, since their cross product is zero and gives no axis; any
// half turn that lands on the target is accepted. Lengths play no part, as (0, 2, 0) to (0, -1, 0)
// shows.
TEST(FromToRotation, TurnsFromOntoTo) {
    struct Case { Vec3 from, to; } cases[] = {
        {Vec3::forward(), Vec3::right()}, {Vec3{1, 2, 3}, Vec3{-3, 0, 1}}, {Vec3::up(), Vec3::up()},
        {Vec3::forward(), Vec3::back()}, {Vec3::right(), Vec3::left()}, {Vec3{0, 2, 0}, Vec3{0, -1, 0}},
    };
    for (const auto& c : cases) {
        const Quat q = dl::from_to_rotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        expect_vec_near(q * c.from.normalized(), c.to.normalized());
    }
    // A zero vector has no direction to turn from, so the result is no rotation at all.
    EXPECT_EQ(dl::from_to_rotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

// The ends are 90 degrees apart, so halfway is 10 + 45 = 55 and a quarter is 10 + 22.5 = 32.5. A t
// outside 0..1 gives the nearer end.
TEST(Slerp, EndpointsMidpointAndClamping) {
    const Quat a = dl::angle_axis(10, Vec3::up());
    const Quat b = dl::angle_axis(100, Vec3::up());
    expect_same_rotation(dl::slerp(a, b, 0), a);
    expect_same_rotation(dl::slerp(a, b, 1), b);
    expect_same_rotation(dl::slerp(a, b, 0.5f), dl::angle_axis(55, Vec3::up()));
    expect_same_rotation(dl::slerp(a, b, 0.25f), dl::angle_axis(32.5f, Vec3::up()));
    expect_same_rotation(dl::slerp(a, b, -1), a);
    expect_same_rotation(dl::slerp(a, b, 2), b);
    EXPECT_NEAR(length(dl::slerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

// From 350 to 10 is 20 degrees through 0, so the midpoint is the identity; the long way round
// would pass through 180.
TEST(Slerp, TakesShortestPath) {
    const Quat a = dl::quat_from_euler(0, 350, 0);
    const Quat b = dl::quat_from_euler(0, 10, 0);
    expect_same_rotation(dl::slerp(a, b, 0.5f), Quat::identity());
    // -b is the same rotation as b: the path must not change.
    const Quat neg_b{-b.x, -b.y, -b.z, -b.w};
    expect_same_rotation(dl::slerp(a, neg_b, 0.5f), Quat::identity());
    expect_same_rotation(dl::lerp(a, neg_b, 0.5f), Quat::identity());
}

TEST(QuatLerp, NormalisesAndClamps) {
    const Quat a = Quat::identity();
    const Quat b = dl::angle_axis(90, Vec3::right());
    const Quat mid = dl::lerp(a, b, 0.5f);
    // The plain average of these two has a length of about 0.92, so this fails if the result is
    // not scaled back to 1.
    EXPECT_NEAR(length(mid), 1.0f, 1e-5f);
    expect_same_rotation(mid, dl::angle_axis(45, Vec3::right()), 0.05f);  // symmetric ends: exact
    expect_same_rotation(dl::lerp(a, b, 5), b);
    expect_same_rotation(dl::lerp(a, b, -5), a);
}

TEST(QuatAngle, MeasuresRotationBetween) {
    EXPECT_NEAR(dl::angle_between(Quat::identity(), dl::angle_axis(30, Vec3::up())), 30, 1e-3f);
    EXPECT_NEAR(dl::angle_between(dl::angle_axis(-50, Vec3::right()), dl::angle_axis(50, Vec3::right())), 100, 1e-3f);
    // For so small an angle the dot product rounds to 1 in a float, so taking its arc cosine would
    // give 0 and miss by far more than the tolerance.
    EXPECT_NEAR(dl::angle_between(dl::angle_axis(0.01f, Vec3::up()), Quat::identity()), 0.01f, 1e-4f);
    const Quat q = dl::quat_from_euler(10, 20, 30);
    EXPECT_NEAR(dl::angle_between(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0, 1e-3f);
}

TEST(RotateTowards, StepsByAtMostMaxDegrees) {
    const Quat from = Quat::identity();
    const Quat to = dl::angle_axis(90, Vec3::up());
    const Quat step = dl::rotate_towards(from, to, 10);
    EXPECT_NEAR(dl::angle_between(from, step), 10, 1e-3f);
    // The two checks belong together: 10 from the start and 80 from the target add up to 90, so
    // the step lies on the direct path.
    EXPECT_NEAR(dl::angle_between(step, to), 80, 1e-3f);
    // A limit larger than the remaining angle stops at the target instead of passing it.
    expect_same_rotation(dl::rotate_towards(from, to, 200), to);
    // With no angle left, the step must not divide by zero.
    expect_same_rotation(dl::rotate_towards(to, to, 5), to);
}

TEST(QuatInverse, UndoesRotation) {
    const Quat q = dl::quat_from_euler(33, -71, 140);
    expect_same_rotation(q * dl::inverse(q), Quat::identity());
    const Vec3 v{1, -2, 0.5f};
    expect_vec_near(dl::inverse(q) * (q * v), v);
    // A length of 2 shows that the inverse also holds for quaternions that are not normalised.
    const Quat scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    expect_same_rotation(scaled * dl::inverse(scaled), Quat::identity());
}

// The inputs here have no meaningful rotation or contain a NaN, apart from the slerp between two
// identities, where the angle to divide by is zero.
TEST(QuatDegenerate, NeverProducesNaN) {
    const Quat zero{0, 0, 0, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quat results[] = {
        dl::normalized(zero),
        dl::inverse(zero),
        dl::angle_axis(45, Vec3::zero()),
        dl::slerp(zero, zero, 0.5f),
        dl::slerp(Quat::identity(), Quat::identity(), 0.5f),
        dl::slerp(Quat::identity(), dl::angle_axis(90, Vec3::up()), nan),
        dl::lerp(zero, zero, 0.5f),
        dl::rotate_towards(zero, Quat::identity(), 10),
        dl::from_to_rotation(Vec3::up(), Vec3::zero()),
        dl::look_rotation(Vec3::zero(), Vec3::zero()),
        dl::normalized(Quat{nan, 0, 0, 1}),
    };
    for (const Quat& q : results) {
        EXPECT_TRUE(finite(q));
        // Being finite is not enough: passing the zero quaternion through would satisfy that check
        // and fail this one.
        EXPECT_NEAR(length(q), 1.0f, 1e-5f);
    }
    // For angles read from a zero quaternion no particular value is fixed, just that they are
    // finite.
    const Vec3 e = dl::euler_angles(zero);
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
    EXPECT_TRUE(std::isfinite(dl::angle_between(zero, zero)));
}

}  // namespace
