#pragma once
// Triangle meshes with flat shading and vertex colours.
//
// Winding: a triangle (a, b, c) is a front face when it runs clockwise as seen from outside, the
// side its normal points to. In our left-handed, y-up world that makes the face normal
// normalize(cross(b - a, c - a)), and that normal is what every vertex of the face carries.
// Vertices are not shared between faces, so each face keeps its own flat normal.
#include <cstdint>
#include <vector>

#include "math/Math.h"

namespace dl {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    Vec3 bounds_min;
    Vec3 bounds_max;

    std::size_t triangle_count() const { return indices.size() / 3; }
};

}  // namespace dl
