#pragma once
// Checks shared by the shape generator tests: a mesh is well formed when its indices, normals,
// winding and bounds agree with what content/Mesh.h documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Mesh.h"
#include "content/MeshGenerators.h"

namespace meshgen_test {

inline dl::Mesh generate(const dl::Json& recipe) {
    const auto* generator = dl::MeshGenerators::instance().find(recipe.at("generator").get<std::string>());
    if (!generator) throw std::runtime_error("no generator " + recipe.dump());
    return (*generator)(recipe);
}

inline dl::Mesh generate(const char* recipe) { return generate(dl::Json::parse(recipe)); }

struct Triangle {
    dl::Vec3 a, b, c;
    dl::Vec3 normal;  // as stored on the vertices
    dl::Color color;
    dl::Vec3 winding() const { return dl::cross(b - a, c - a).normalized(); }
    dl::Vec3 middle() const { return (a + b + c) / 3; }
};

inline std::vector<Triangle> triangles(const dl::Mesh& m) {
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices.at(m.indices[i]);
        out.push_back({a.position, m.vertices.at(m.indices[i + 1]).position, m.vertices.at(m.indices[i + 2]).position, a.normal, a.color});
    }
    return out;
}

// Indices in range and whole triangles, unit normals shared by a face's three vertices and
// agreeing with its winding, no slivers, and bounds exactly around the vertices.
inline void expect_well_formed(const dl::Mesh& m) {
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    int bad_normals = 0, bad_windings = 0, slivers = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const dl::Vec3 edges = dl::cross(b.position - a.position, c.position - a.position);
        if (edges.length() < 1e-9f) ++slivers;
        for (const auto* v : {&a, &b, &c}) {
            if (std::abs(v->normal.length() - 1) > 1e-4f) ++bad_normals;
            if (dl::dot(v->normal, edges.normalized()) < 0.9999f) ++bad_windings;
        }
    }
    EXPECT_EQ(bad_normals, 0) << "normals not unit length";
    EXPECT_EQ(bad_windings, 0) << "vertex normals that disagree with their face's winding";
    EXPECT_EQ(slivers, 0) << "triangles without area";
    dl::Vec3 lo = m.vertices[0].position, hi = lo;
    for (const auto& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    EXPECT_EQ(m.bounds_min, lo);
    EXPECT_EQ(m.bounds_max, hi);
}

inline dl::Mesh merged(dl::Mesh a, const dl::Mesh& b) {
    const auto base = static_cast<std::uint32_t>(a.vertices.size());
    a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
    for (auto i : b.indices) a.indices.push_back(base + i);
    return a;
}

// Volume enclosed by the faces as wound: positive when closed pieces face outward.
inline double signed_volume(const dl::Mesh& m) {
    const dl::Vec3 ref = (m.bounds_min + m.bounds_max) * 0.5f;
    double sum = 0;
    for (const auto& t : triangles(m)) sum += dl::dot(t.a - ref, dl::cross(t.b - ref, t.c - ref));
    return sum / 6;
}

// Crossings of the ray from `from` along `dir` with the mesh's triangles; `slack` widens each
// triangle a little so a ray through a shared edge is not lost between its two triangles.
inline int crossings(const dl::Mesh& m, dl::Vec3 from, dl::Vec3 dir, float slack = 0) {
    int hits = 0;
    for (const auto& t : triangles(m)) {
        const dl::Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
        const dl::Vec3 p = dl::cross(dir, e2);
        const float det = dl::dot(e1, p);
        if (std::abs(det) < 1e-12f) continue;
        const dl::Vec3 s = from - t.a;
        const float u = dl::dot(s, p) / det;
        const dl::Vec3 q = dl::cross(s, e1);
        const float v = dl::dot(dir, q) / det;
        const float d = dl::dot(e2, q) / det;
        if (u >= -slack && v >= -slack && u + v <= 1 + slack && d > 0) ++hits;
    }
    return hits;
}

// Faces whose back can be seen from outside: a ray leaving just behind a face, away from its
// normal, meets nothing. A face of a closed piece has the piece behind it, a panel its wall, so
// only a face turned the wrong way sees out.
inline int faces_turned_inside_out(const dl::Mesh& m) {
    int wrong = 0;
    for (const auto& t : triangles(m))
        if (crossings(m, t.middle() - t.normal * 1e-4f, -t.normal, 1e-4f) == 0) ++wrong;
    return wrong;
}

}  // namespace meshgen_test
