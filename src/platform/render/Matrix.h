#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them, and the view volume tests built
// on them. Views look along +z (the world is left-handed); clip space is GL's, -w..w on all axes.
#include <array>

#include "math/Math.h"

namespace dl {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    static Mat4 identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transform_point(const Mat4& m, Vec3 p);   // with the perspective divide
Vec3 transform_vector(const Mat4& m, Vec3 v);  // no translation

// Translation * rotation * scale.
Mat4 trs_matrix(Vec3 position, Quat rotation, Vec3 scale);
// The inverse of a rigid pose: world to the pose's own axes.
Mat4 view_matrix(Vec3 position, Quat rotation);
// Vertical field of view in degrees; maps view z in near..far to clip -1..1.
Mat4 perspective_matrix(float fov_y_deg, float aspect, float near_clip, float far_clip);
// Box from view x/y in -half..half and z in near..far.
Mat4 orthographic_matrix(float half_width, float half_height, float near_clip, float far_clip);
// Window pixels (origin top left) to clip space.
Mat4 pixel_matrix(float width, float height);
Mat4 inverse(const Mat4& m);

struct Aabb {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extent() const { return (max - min) * 0.5f; }
};
// The world box around a local box moved by m.
Aabb transform_aabb(const Mat4& m, const Aabb& local);

struct Plane {
    Vec3 normal;  // points into the volume
    float d = 0;
    float distance(Vec3 p) const { return dot(normal, p) + d; }
};

// The six planes of a clip volume, from view-projection.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& view_projection);
    bool intersects(const Aabb& box) const;

private:
    std::array<Plane, 6> planes_{};
};

}  // namespace dl
