#pragma once
// Helpers for mesh generators: flat faces added with the right winding, offsets and bounds.
#include <span>

#include "content/Mesh.h"

namespace dl {

class MeshBuilder {
public:
    explicit MeshBuilder(Color color) : color_(color) {}

    void set_color(Color c) { color_ = c; }

    // A flat triangle given in front-face order (clockwise seen from outside).
    void add_triangle(Vec3 a, Vec3 b, Vec3 c);
    // A flat convex polygon whose corners run around its edge in either direction; the winding is
    // chosen so the face looks toward `outward`. Degenerate polygons are skipped.
    void add_face(std::span<const Vec3> corners, Vec3 outward);
    void add_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);

    // Moves every vertex by offset, computes the bounds and hands over the mesh.
    Mesh finish(Vec3 offset);

private:
    Mesh mesh_;
    Color color_;
};

}  // namespace dl
