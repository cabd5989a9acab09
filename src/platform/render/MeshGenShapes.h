#pragma once
// Solid pieces the shape generators are assembled from. Every face looks away from the inside
// of its piece, so a mesh is correct as long as each piece is.
#include <span>
#include <vector>

#include "content/MeshBuilder.h"

namespace dl {

// A local frame for revolved and extruded pieces: `axis` is the extrusion or revolution axis,
// (u, v) the plane across it. The three are unit length and at right angles.
struct ShapeFrame {
    Vec3 origin;
    Vec3 axis;
    Vec3 u;
    Vec3 v;

    Vec3 at(Vec2 across, float along) const { return origin + u * across.x + v * across.y + axis * along; }

    static ShapeFrame along_x(Vec3 origin = Vec3::zero()) { return {origin, Vec3::right(), Vec3::up(), Vec3::forward()}; }
    static ShapeFrame along_y(Vec3 origin = Vec3::zero()) { return {origin, Vec3::up(), Vec3::right(), Vec3::forward()}; }
    static ShapeFrame along_z(Vec3 origin = Vec3::zero()) { return {origin, Vec3::forward(), Vec3::up(), Vec3::right()}; }
};

// An axis-aligned box, optionally turned about its centre.
void add_box(MeshBuilder& b, Vec3 centre, Vec3 size);
void add_box(MeshBuilder& b, Vec3 centre, Vec3 size, Quat rotation);

// A convex outline in the frame's (u, v) plane pushed along its axis from `from` to `to`.
void add_prism(MeshBuilder& b, const ShapeFrame& f, std::span<const Vec2> outline, float from, float to);

// A closed outline of (distance from the axis, position along it) points turned about the frame's
// axis in `segments` steps, the first at u. Points on the axis close the piece there.
void add_revolved(MeshBuilder& b, const ShapeFrame& f, std::span<const Vec2> outline, int segments);

// A convex solid through rings of equal size (each ring a planar loop, consecutive rings joined
// corner to corner). Sides that are not flat become two triangles; the end rings are capped
// when asked.
void add_loft(MeshBuilder& b, std::span<const std::vector<Vec3>> rings, bool cap_first, bool cap_last);

// A face of a convex piece: looks away from `inside`, split into triangles if not flat.
void add_piece_face(MeshBuilder& b, std::span<const Vec3> corners, Vec3 inside);

// A thin flat panel lying `lift` in front of a face, shrunk toward its centre by `scale`.
void add_inset_panel(MeshBuilder& b, std::span<const Vec3> corners, Vec3 outward, float scale, float lift);

}  // namespace dl
