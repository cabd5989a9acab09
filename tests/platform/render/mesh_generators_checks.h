#pragma once
// Checks shared by the shape generator tests: a mesh is well formed when its indices, normals,
// winding and bounds agree with what content/Mesh.h documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/FieldTraits.h"

#include "content/Mesh.h"
#include "content/MeshGenerators.h"
#include "kit/Cases.h"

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

// Solid: closed pieces and panels on them. Up: an open surface seen from above. Panels: only
// meaningful on the mesh they cover (the car glass; checked with its body).
enum class Facing { Solid, Up, Panels };
enum class Size { Matches, Within };

// Well formed, as large as asked (a few per cent of each extent, at least a centimetre), and
// facing the way its kind must.
inline void expect_as_asked(const dl::Mesh& m, dl::Vec3 lo, dl::Vec3 hi, Size size, Facing facing) {
    expect_well_formed(m);
    auto tolerance = [&](float extent) { return std::max(0.01f, 0.03f * extent); };
    const dl::Vec3 extent = hi - lo;
    for (int axis = 0; axis < 3; ++axis) {
        const float tol = tolerance(extent[axis]);
        if (size == Size::Matches) {
            EXPECT_NEAR(m.bounds_min[axis], lo[axis], tol) << "axis " << axis;
            EXPECT_NEAR(m.bounds_max[axis], hi[axis], tol) << "axis " << axis;
        } else {
            EXPECT_GE(m.bounds_min[axis], lo[axis] - tol) << "axis " << axis;
            EXPECT_LE(m.bounds_max[axis], hi[axis] + tol) << "axis " << axis;
        }
    }
    if (facing == Facing::Solid) {
        EXPECT_GT(signed_volume(m), 0);
        EXPECT_EQ(faces_turned_inside_out(m), 0);
    } else if (facing == Facing::Up) {
        for (const auto& t : triangles(m)) ASSERT_GT(t.normal.y, 0);
    }
}

// One row of a generator table: a recipe, the size it asks for, and how its mesh must face.
struct GeneratorCase : dl::test::Named {
    const char* recipe;
    dl::Vec3 lo, hi;  // the size asked for
    Size size;
    Facing facing;
};

// Runs one row of a generator table.
inline void expect_case_as_asked(const GeneratorCase& c) {
    expect_as_asked(generate(c.recipe), c.lo, c.hi, c.size, c.facing);
}

inline bool same_mesh(const dl::Mesh& a, const dl::Mesh& b) {
    if (a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].position != b.vertices[i].position) return false;
    return true;
}

// Every style of a part is its own shape, and every style is a well-formed solid.
inline void expect_styles_differ(const char* generator, const char* key, int count) {
    std::vector<dl::Mesh> meshes;
    for (int s = 0; s < count; ++s) {
        meshes.push_back(generate(dl::Json{{"generator", generator}, {key, s}}));
        SCOPED_TRACE(std::string(key) + " " + std::to_string(s));
        expect_well_formed(meshes.back());
        EXPECT_GT(signed_volume(meshes.back()), 0);
        EXPECT_EQ(faces_turned_inside_out(meshes.back()), 0);
    }
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) EXPECT_FALSE(same_mesh(meshes[a], meshes[b])) << key << " " << a << " and " << b;
}

// A bad parameter is refused with a message that names it.
inline void expect_refused_naming(const char* recipe, const char* names) {
    try {
        generate(recipe);
        ADD_FAILURE() << "accepted " << recipe;
    } catch (const dl::ValueError& e) {
        EXPECT_NE(std::string(e.what()).find(names), std::string::npos) << e.what();
    }
}

// The triangles in `colour` (there are some) all face `facing`.
inline void expect_coloured_faces_toward(const char* recipe, dl::Color colour, dl::Vec3 facing) {
    const dl::Mesh m = generate(recipe);
    std::size_t found = 0;
    for (const auto& t : triangles(m)) {
        if (t.color != colour) continue;
        ++found;
        EXPECT_GT(dl::dot(t.normal, facing), 0.99f);
    }
    EXPECT_GT(found, 0u);
}

}  // namespace meshgen_test
