// The basic shapes: box (optionally chamfered), cylinder and plane. All are centred on their
// origin before "offset" moves them.
#include <array>
#include <cmath>

#include "content/MeshBuilder.h"
#include "content/MeshGenerators.h"
#include "content/MeshParams.h"

namespace dl {
namespace {

Vec3 from_axes(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

void require_positive(MeshParams& p, std::string_view key, Vec3 v) {
    // Asking for "above 0" and negating the answer also rejects NaN, which a test for "0 or less"
    // would let through.
    if (!(v.x > 0 && v.y > 0 && v.z > 0)) p.fail(key, "every size must be above 0");
}

// The six faces of a box of half-extents `h`, each spanning `in` along its two other axes (less
// than `h` when a bevel takes the edges).
void add_box_faces(MeshBuilder& b, const std::array<float, 3>& hs, const std::array<float, 3>& in) {
    // Each face is fixed at plus or minus hs on its own axis and reaches plus or minus `in` on the
    // other two. With half-extents (1, 0.5, 2) and a bevel of 0.1, the +x face lies at x = 1 and
    // spans y from -0.4 to 0.4 and z from -1.9 to 1.9.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {1.0f, -1.0f}) {
            std::array<Vec3, 4> ring;
            // The sign pairs walk around the rectangle one side at a time; a zigzag order would
            // make the outline cross itself. The direction of the walk does not matter, because
            // add_face reverses a ring that disagrees with `out`.
            const float us[] = {1, 1, -1, -1}, vs[] = {1, -1, -1, 1};
            for (int k = 0; k < 4; ++k) {
                std::array<float, 3> p{};
                p[axis] = s * hs[axis];
                p[u] = us[k] * in[u];
                p[v] = vs[k] * in[v];
                ring[k] = from_axes(p);
            }
            std::array<float, 3> out{};
            out[axis] = s;
            b.add_face(ring, from_axes(out));
        }
    }
}

void add_plain_box(MeshBuilder& b, Vec3 h) {
    const std::array<float, 3> hs = {h.x, h.y, h.z};
    add_box_faces(b, hs, hs);
}

// Six faces shrunk by the bevel, a chamfer strip along each of the twelve edges and a triangle
// on each of the eight corners.
void add_bevelled_box(MeshBuilder& b, Vec3 h, float bevel) {
    const std::array<float, 3> hs = {h.x, h.y, h.z};
    const std::array<float, 3> in = {h.x - bevel, h.y - bevel, h.z - bevel};
    add_box_faces(b, hs, in);
    // w is the axis an edge runs along, and the signs on the other two axes pick one of its four
    // parallel edges, so 3 * 4 gives the twelve strips.
    for (int w = 0; w < 3; ++w) {
        const int a = (w + 1) % 3, c = (w + 2) % 3;
        for (float sa : {1.0f, -1.0f})
            for (float sc : {1.0f, -1.0f}) {
                auto point = [&](bool on_a, float sw) {
                    std::array<float, 3> p{};
                    // A strip joins two neighbouring faces: with on_a the point is a corner of the
                    // face on axis a, otherwise of the face on axis c. The coordinates are the
                    // ones add_box_faces uses, so strips and faces meet without gaps.
                    p[a] = sa * (on_a ? hs[a] : in[a]);
                    p[c] = sc * (on_a ? in[c] : hs[c]);
                    p[w] = sw * in[w];
                    return from_axes(p);
                };
                std::array<float, 3> out{};
                out[a] = sa;
                out[c] = sc;
                b.add_quad(point(true, 1), point(true, -1), point(false, -1), point(false, 1), from_axes(out));
            }
    }
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f}) {
                // One corner from each of the three faces that meet here. The three neighbouring
                // strips end on the same points, so the triangle fills the hole between them.
                const std::array<Vec3, 3> tri = {Vec3{sx * hs[0], sy * in[1], sz * in[2]},
                                                 Vec3{sx * in[0], sy * hs[1], sz * in[2]},
                                                 Vec3{sx * in[0], sy * in[1], sz * hs[2]}};
                b.add_face(tri, {sx, sy, sz});
            }
}

}  // namespace

DL_MESH_GENERATOR(box) {
    MeshParams p(params);
    const Vec3 size = p.vec3("size", {1, 1, 1});
    require_positive(p, "size", size);
    const Vec3 h = size * 0.5f;
    const float smallest = std::min({h.x, h.y, h.z});
    const float bevel = p.number("bevel", 0, 0, 1e9f);
    // The bevel comes off every half-extent, so it has to stay below the smallest or a face would
    // shrink to nothing. Size (2, 1, 4) gives half-extents (1, 0.5, 2), and a bevel of 0.5 is
    // already too much.
    if (bevel >= smallest) p.fail("bevel", "must be less than half the smallest size");
    MeshBuilder b(p.color());
    const Vec3 offset = p.offset();
    p.check_all_used();
    if (bevel > 0) add_bevelled_box(b, h, bevel);
    else add_plain_box(b, h);
    return b.finish(offset);
}

DL_MESH_GENERATOR(cylinder) {
    MeshParams p(params);
    const float radius = p.number("radius", 0.5f, 1e-6f, 1e9f);
    const float height = p.number("height", 1, 1e-6f, 1e9f);
    const int segments = p.integer("segments", 16, 3, 256);
    const std::string axis = p.choice("axis", "y", {"y", "x", "z"});
    MeshBuilder b(p.color());
    const Vec3 offset = p.offset();
    p.check_all_used();
    // Built along y, then the axes are swapped; add_face keeps each face looking outward.
    auto place = [&](Vec3 v) {
        // Exchanging two axes mirrors the shape and so flips its winding. Outward directions must
        // go through place too, or add_face would compare against the wrong side: with axis "x",
        // up (0, 1, 0) becomes (1, 0, 0).
        if (axis == "x") return Vec3{v.y, v.x, v.z};
        if (axis == "z") return Vec3{v.x, v.z, v.y};
        return v;
    };
    const float half = height * 0.5f;
    std::vector<Vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The middle angle gives the side's outward direction: with 16 segments the first side
        // runs from 0 to 22.5 degrees and faces 11.25.
        const float am = (a0 + a1) * 0.5f;
        const Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        const Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        b.add_quad(place(p0 + Vec3{0, -half, 0}), place(p1 + Vec3{0, -half, 0}), place(p1 + Vec3{0, half, 0}),
                   place(p0 + Vec3{0, half, 0}), place({std::cos(am), 0, std::sin(am)}));
        // Only p0 goes into the caps, because p1 is the p0 of the next step; adding both would
        // double the corners.
        top.push_back(place(p0 + Vec3{0, half, 0}));
        bottom.push_back(place(p0 + Vec3{0, -half, 0}));
    }
    b.add_face(top, place(Vec3::up()));
    b.add_face(bottom, place(Vec3::down()));
    return b.finish(offset);
}

DL_MESH_GENERATOR(plane) {
    MeshParams p(params);
    const Vec2 size = p.vec2("size", {10, 10});
    if (!(size.x > 0 && size.y > 0)) p.fail("size", "every size must be above 0");
    const int n = p.integer("subdivisions", 1, 1, 256);
    MeshBuilder b(p.color());
    const Vec3 offset = p.offset();
    p.check_all_used();
    // The count is cells per side, so n makes n * n quads: 256 gives 65536 quads and 262144
    // vertices. The second size component is the extent along z. Size 10 with 4 subdivisions
    // starts at -5 and steps by 2.5.
    const float dx = size.x / static_cast<float>(n), dz = size.y / static_cast<float>(n);
    const float x0 = -size.x * 0.5f, z0 = -size.y * 0.5f;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            const float xa = x0 + dx * static_cast<float>(i), xb = xa + dx;
            const float za = z0 + dz * static_cast<float>(k), zb = za + dz;
            b.add_quad({xa, 0, za}, {xb, 0, za}, {xb, 0, zb}, {xa, 0, zb}, Vec3::up());
        }
    return b.finish(offset);
}

}  // namespace dl
