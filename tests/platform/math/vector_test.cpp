/*
 * Checks the Vec3 operations of dl, with weight on degenerate input: zero vectors, tiny lengths,
 * parallel directions and steps of no length. The tests are independent and build their vectors in
 * place. Whole-number results are compared exactly, angles and normalised lengths within a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "math/Math.h"

namespace {

using dl::Vec3;

TEST(Vec3Normalized, UnitOrZeroNeverNaN) {
    const Vec3 n = Vec3{3, 0, 4}.normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    // The cutoff for a usable length lies between these two: 5e-6 counts as zero, 2e-5 still gives
    // a unit vector.
    EXPECT_EQ((Vec3{5e-6f, 0, 0}).normalized(), Vec3::zero());
    EXPECT_NEAR((Vec3{2e-5f, 0, 0}).normalized().x, 1.0f, 1e-6f);
}

TEST(Vec3Angle, UnsignedAndSigned) {
    // A half turn has no shorter side and is expected as +180. The last row is about 0.0057
    // degrees: its cosine rounds to 1 in float, so an angle taken from the cosine alone would come
    // out as 0.
    struct Case { Vec3 a, b; float unsigned_deg, signed_about_up; } cases[] = {
        {Vec3::forward(), Vec3::right(), 90, 90},   // yaw to the right is positive
        {Vec3::forward(), Vec3::left(), 90, -90},
        {Vec3::forward(), Vec3::back(), 180, 180},
        {Vec3::forward(), Vec3{1, 0, 1}, 45, 45},
        {Vec3{0, 0, 2}, Vec3{0, 0, 5}, 0, 0},
        {Vec3::zero(), Vec3::right(), 0, 0},
        {Vec3::forward(), Vec3{0, 0, 1} + Vec3{1e-4f, 0, 0}, 1e-4f * dl::kRad2Deg, 1e-4f * dl::kRad2Deg},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(dl::angle_between(c.a, c.b), c.unsigned_deg, 1e-3f);
        EXPECT_NEAR(dl::signed_angle(c.a, c.b, Vec3::up()), c.signed_about_up, 1e-3f);
    }
}

TEST(Vec3Helpers, LerpProjectMoveDistance) {
    const Vec3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_EQ(dl::lerp(a, b, 0.5f), (Vec3{5, -5, 2}));
    EXPECT_EQ(dl::lerp(a, b, 3.0f), b);
    EXPECT_EQ(dl::lerp(a, b, -3.0f), a);
    // The plane normal need not be unit length: 2 * 5 / 25 * 5 = 2 is taken off y. A zero normal
    // leaves the vector unchanged.
    EXPECT_EQ(dl::project_on_plane(Vec3{1, 2, 3}, Vec3{0, 5, 0}), (Vec3{1, 0, 3}));
    EXPECT_EQ(dl::project_on_plane(Vec3{1, 2, 3}, Vec3::zero()), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(dl::distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
    EXPECT_EQ(dl::move_towards(Vec3::zero(), Vec3{0, 0, 10}, 4), (Vec3{0, 0, 4}));
    EXPECT_EQ(dl::move_towards(Vec3::zero(), Vec3{0, 0, 3}, 4), (Vec3{0, 0, 3}));
    // Already at the target, the distance is 0 and must not be divided by.
    EXPECT_EQ(dl::move_towards(Vec3::one(), Vec3::one(), 0), Vec3::one());
}

}  // namespace
