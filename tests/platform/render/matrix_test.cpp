/*
 * Fixes the conventions of the matrix helpers, with +z as forward in view space and pixel y
 * running down, by sending known points through them.
 */
#include <gtest/gtest.h>

#include "render/Matrix.h"

namespace {

// The eye is at x = 1 and looks along +x, so a point at x = 6 lies 5 straight ahead: view z is 5
// and view x is 0.
TEST(Matrices, AViewLooksAlongTheObjectsForwardAxis) {
    const dl::Quat yaw90 = dl::quat_from_euler(0, 90, 0);  // forward turns to +x
    const dl::Mat4 v = dl::view_matrix({1, 2, 3}, yaw90);
    const dl::Vec3 p = dl::transform_point(v, {6, 2, 3});
    EXPECT_NEAR(p.z, 5, 1e-5f);
    EXPECT_NEAR(p.x, 0, 1e-5f);
    const dl::Mat4 round = dl::inverse(v) * v;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], dl::Mat4::identity().m[i], 1e-5f);
}

// Scale applies first, then rotation, then translation. The point (0.5, -1, 2) scales to (1, -1,
// 6) before it is turned and moved; uneven scales and three different angles make a wrong order
// show.
TEST(Matrices, TrsMatchesTheTransformsOwnPointConversion) {
    const dl::Mat4 m = dl::trs_matrix({1, 0, 0}, dl::quat_from_euler(30, 45, 10), {2, 1, 3});
    const dl::Vec3 expected = dl::Vec3{1, 0, 0} + dl::quat_from_euler(30, 45, 10) * dl::Vec3{2 * 0.5f, 1 * -1.0f, 3 * 2.0f};
    const dl::Vec3 got = dl::transform_point(m, {0.5f, -1, 2});
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(Matrices, ThePixelMatrixPutsTheTopLeftCornerAtMinusOnePlusOne) {
    const dl::Mat4 m = dl::pixel_matrix(1280, 720);
    const dl::Vec3 tl = dl::transform_point(m, {0, 0, 0});
    const dl::Vec3 br = dl::transform_point(m, {1280, 720, 0});
    EXPECT_NEAR(tl.x, -1, 1e-6f);
    EXPECT_NEAR(tl.y, 1, 1e-6f);
    EXPECT_NEAR(br.x, 1, 1e-6f);
    EXPECT_NEAR(br.y, -1, 1e-6f);
}

// The half extents 2 in x and 0.5 in z trade places, which needs the bounds rebuilt from the
// turned box.
TEST(Matrices, ABoxTurnedByAQuarterSwapsItsExtents) {
    const dl::Mat4 m = dl::trs_matrix({0, 0, 0}, dl::quat_from_euler(0, 90, 0), {1, 1, 1});
    const dl::Aabb b = dl::transform_aabb(m, {{-2, -1, -0.5f}, {2, 1, 0.5f}});
    EXPECT_NEAR(b.max.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.max.z, 2, 1e-5f);
}

}  // namespace
