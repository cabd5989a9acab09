/*
 * Builds and combines the renderer's 4x4 matrices and derives culling volumes from them. Points
 * are column vectors, so in projection * view * model the rightmost matrix acts first. The
 * perspective and orthographic builders put near at -1 and far at 1, and a view-projection product
 * made with them can be cut into the planes of a Frustum. Boxes for the intersection test must be
 * in the space that product starts from, which transform_aabb can bring them to.
 */
#include "render/Matrix.h"

#include <cmath>

namespace dl {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // Row of a times column of b: the product applies b to a point first and a second, so
            // swapping the operands changes the result.
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 transform_point(const Mat4& m, Vec3 p) {
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // Affine matrices give w = 1 and the divide changes nothing. Under a perspective matrix w is
    // the view depth, so a point in the eye's plane has w near 0 and is returned undivided instead
    // of becoming infinite. A point behind the eye has negative w and comes back mirrored.
    const float inv = std::fabs(w) > 1e-12f ? 1.0f / w : 1.0f;
    return {x * inv, y * inv, z * inv};
}

Vec3 transform_vector(const Mat4& m, Vec3 v) {
    // The fourth column is skipped, so moving the object leaves directions alone. Scale still
    // applies, so a unit vector may not come back as a unit vector.
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

Mat4 trs_matrix(Vec3 position, Quat rotation, Vec3 scale) {
    // Each column is where a local axis lands: turned first, then stretched by that axis's own
    // scale.
    const Vec3 x = rotation * Vec3::right() * scale.x;
    const Vec3 y = rotation * Vec3::up() * scale.y;
    const Vec3 z = rotation * Vec3::forward() * scale.z;
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Mat4 view_matrix(Vec3 position, Quat rotation) {
    const Vec3 x = rotation * Vec3::right();
    const Vec3 y = rotation * Vec3::up();
    const Vec3 z = rotation * Vec3::forward();
    // With no rotation and position (0, 0, -10), the world origin lands at view z = -dot(z,
    // position) = 10, ahead of the viewer.
    Mat4 r;
    // Rows are the pose's axes: the transpose of its rotation, then the moved origin.
    r.m = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
           -dot(x, position), -dot(y, position), -dot(z, position), 1};
    return r;
}

Mat4 perspective_matrix(float fov_y_deg, float aspect, float near_clip, float far_clip) {
    const float f = 1.0f / std::tan(fov_y_deg * kDeg2Rad * 0.5f);
    Mat4 r;
    // A new Mat4 is the identity; it is cleared so that (3, 3) is 0 and w becomes exactly the view
    // z set by (3, 2).
    r.m = {};
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives
    // 3 / 3 = 1. Near must be above 0 and differ from far.
    r.at(2, 2) = (far_clip + near_clip) / (far_clip - near_clip);
    r.at(2, 3) = -2.0f * far_clip * near_clip / (far_clip - near_clip);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 orthographic_matrix(float half_width, float half_height, float near_clip, float far_clip) {
    Mat4 r;
    r.at(0, 0) = 1.0f / half_width;
    r.at(1, 1) = 1.0f / half_height;
    // With near 1 and far 3 these are 1 and -2, so z = 1 maps to -1 and z = 3 to 1. The identity's
    // last row stays, so w is 1 and depth is linear.
    r.at(2, 2) = 2.0f / (far_clip - near_clip);
    r.at(2, 3) = -(far_clip + near_clip) / (far_clip - near_clip);
    return r;
}

Mat4 pixel_matrix(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(0, 3) = -1.0f;
    // Negative because window y grows downward and clip y upward: at height 600, y = 0 maps to 1
    // and y = 600 to -1.
    r.at(1, 1) = -2.0f / height;
    r.at(1, 3) = 1.0f;
    return r;
}

Mat4 inverse(const Mat4& mat) {
    const auto& a = mat.m;
    Mat4 r;
    auto& o = r.m;
    // The adjugate: each entry is a signed 3x3 cofactor, already transposed, so dividing by the
    // determinant completes the inverse.
    o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const float det = a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
    // A singular matrix yields the identity with no other sign of failure. The limit is absolute
    // and the determinant grows with the cube of scale: a uniform scale of 1e-7 gives about 1e-21
    // and counts as singular.
    if (std::fabs(det) < 1e-20f) return Mat4::identity();
    const float inv = 1.0f / det;
    for (float& v : o) v *= inv;
    return r;
}

Aabb transform_aabb(const Mat4& m, const Aabb& local) {
    const Vec3 c = transform_point(m, local.center());
    const Vec3 e = local.extent();
    Vec3 out;
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the farthest reach of the three half sizes along this world axis,
        // without visiting eight corners. A box of half size 1 turned 45 degrees about y reaches
        // 0.707 + 0.707 = 1.414 in x. This holds for affine matrices only.
        const float v = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
        (row == 0 ? out.x : row == 1 ? out.y : out.z) = v;
    }
    return {c - out, c + out};
}

Frustum::Frustum(const Mat4& vp) {
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<std::array<float, 4>, 3> axes{r0, r1, r2};
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are two planes, made of
            // row 3 plus or minus row 0. Rows 1 and 2 give the y and z pairs in the same way.
            const float sign = s == 0 ? 1.0f : -1.0f;
            const float a = r3[0] + sign * axes[i][0], b = r3[1] + sign * axes[i][1];
            const float c = r3[2] + sign * axes[i][2], d = r3[3] + sign * axes[i][3];
            const float len = std::sqrt(a * a + b * b + c * c);
            // Unit normals make Plane::distance a true length. A zero normal gives an all-zero
            // plane, which rejects nothing.
            const float inv = len > 0 ? 1.0f / len : 0.0f;
            planes_[i * 2 + s] = Plane{{a * inv, b * inv, c * inv}, d * inv};
        }
}

bool Frustum::intersects(const Aabb& box) const {
    const Vec3 c = box.center(), e = box.extent();
    for (const Plane& p : planes_) {
        // The box's half width measured along the plane normal; the box is wholly outside once its
        // centre lies farther than this behind the plane.
        const float r = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        if (p.distance(c) < -r) return false;
    }
    // Conservative: a box near a corner of the volume can be outside without being wholly behind a
    // single plane, and still returns true.
    return true;
}

}  // namespace dl
