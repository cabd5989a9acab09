/*
 * Collects flat-shaded triangles in one mesh that grows with each call, then moves it out with its
 * bounds. add_quad goes through add_face, which works out the normal and corrects the winding,
 * while add_triangle trusts the order it is given. Each call appends its own vertices and numbers
 * its indices from the vertex count before it.
 */
#include "content/MeshBuilder.h"

#include <algorithm>

namespace dl {

void MeshBuilder::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = cross(b - a, c - a).normalized();
    if (n == Vec3::zero()) return;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vec3 p : {a, b, c}) mesh_.vertices.push_back({p, n, color_});
    for (std::uint32_t i = 0; i < 3; ++i) mesh_.indices.push_back(base + i);
}

void MeshBuilder::add_face(std::span<const Vec3> corners, Vec3 outward) {
    const std::size_t n = corners.size();
    if (n < 3) return;
    // Newell's sum equals cross(b - a, c - a) summed over the fan, so it points the way the
    // given order faces; reversing the order turns the face around.
    Vec3 normal;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = corners[i];
        const Vec3 q = corners[(i + 1) % n];
        normal += Vec3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
    }
    // The sum is twice the polygon's area in length, so this drops faces of less than about 5e-11
    // in area, whose direction would be unreliable.
    if (normal.sqr_length() < 1e-20f) return;
    const bool reverse = dot(normal, outward) < 0;
    const Vec3 n_out = (reverse ? -normal : normal).normalized();
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (std::size_t i = 0; i < n; ++i) mesh_.vertices.push_back({corners[reverse ? n - 1 - i : i], n_out, color_});
    // A fan from the first corner: a quad gives (0, 1, 2) and (0, 2, 3), and n corners give n - 2
    // triangles. This fills the outline properly only when it is convex.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + i);
        mesh_.indices.push_back(base + i + 1);
    }
}

void MeshBuilder::add_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    const Vec3 corners[] = {a, b, c, d};
    add_face(corners, outward);
}

Mesh MeshBuilder::finish(Vec3 offset) {
    Mesh out = std::move(mesh_);
    // Leaves the builder empty with its colour kept, so it can start another mesh.
    mesh_ = Mesh{};
    if (out.vertices.empty()) return out;
    // Starting from a real vertex keeps the origin out of the bounds when the mesh lies away from
    // it.
    Vec3 lo = out.vertices.front().position + offset;
    Vec3 hi = lo;
    for (auto& v : out.vertices) {
        v.position += offset;
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    out.bounds_min = lo;
    out.bounds_max = hi;
    return out;
}

}  // namespace dl
