// The mesh generators: counts, bounds, flat outward normals with the documented winding,
// caching by recipe and parameter errors.
#include <gtest/gtest.h>

#include "content/MeshGenerators.h"
#include "content/MeshRef.h"

#include "kit/Cases.h"

namespace {

// JSON recipes go through the shared generator instance, and the finished meshes are checked
// against a table of counts and bounds and then triangle by triangle. Broken recipes take the same
// route and have to end in a ValueError whose whole text matches. The cache test compares what
// make returns for equal and unequal recipes, and the field test reads and writes a mesh through
// FieldTraits, as a component field does. The generators are one instance for the whole process,
// so no test may count on an empty cache.
struct ShapeCase : dl::test::Named {
    const char* recipe;
    std::size_t vertices, indices;
    dl::Vec3 lo, hi;
    bool closed;
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

void expect_near(dl::Vec3 a, dl::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_P(Shapes, HaveTheirCountsBoundsAndOutwardFlatNormals) {
    const auto& c = GetParam();
    auto mesh = dl::MeshGenerators::instance().make(dl::Json::parse(c.recipe));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    EXPECT_EQ(mesh->indices.size(), c.indices);
    expect_near(mesh->bounds_min, c.lo, "bounds_min");
    expect_near(mesh->bounds_max, c.hi, "bounds_max");
    // The middle of the expected bounds, not the origin, is the inside point. BoxSizedAndOffset
    // spans x from 0 to 2, so its centre is (1, 0, 0); measured from the origin, its face at x = 0
    // would give a dot product of 0 and fail the outward check.
    const dl::Vec3 centre = (c.lo + c.hi) * 0.5f;
    // Three indices make one triangle. The vertices are read with at(), so an index past the end
    // throws and fails the test.
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const auto& a = mesh->vertices.at(mesh->indices[t]);
        const auto& b = mesh->vertices.at(mesh->indices[t + 1]);
        const auto& d = mesh->vertices.at(mesh->indices[t + 2]);
        // Clockwise from outside in a left-handed world: cross(b - a, c - a) is the outward normal.
        const dl::Vec3 face = dl::cross(b.position - a.position, d.position - a.position).normalized();
        EXPECT_NEAR(a.normal.length(), 1, 1e-5);
        // Since each corner must carry its own face's normal, faces that point different ways
        // cannot share vertices. That is why a box has 6 * 4 = 24 vertices and not 8.
        for (const auto* v : {&a, &b, &d}) expect_near(v->normal, face, "vertex normal is the face normal");
        const dl::Vec3 middle = (a.position + b.position + d.position) / 3;
        // On a closed convex shape an outward normal points away from the centre, so the dot
        // product is positive. The plane contains its own centre, which would make the product 0,
        // so its faces are compared with up instead.
        if (c.closed) EXPECT_GT(dl::dot(face, middle - centre), 0) << "triangle " << t / 3 << " faces inward";
        else expect_near(face, dl::Vec3::up(), "plane faces up");
    }
    // Both spellings of the colour, "#FF0000" and [1, 0, 0, 1], must end as the same red; six
    // digits leave alpha at 1.
    for (const auto& v : mesh->vertices) EXPECT_EQ(v.color, dl::Color(1, 0, 0, 1));
}

// The counts follow from unshared corners. A cylinder of 8 segments has 8 * 4 side and 2 * 8 cap
// vertices, 48, and 8 * 6 + 2 * 6 * 3 = 84 indices. The bevelled box has 6 faces and 12 edge
// strips of four vertices and 8 corner triangles: 24 + 48 + 24 = 96. A plane with 3 subdivisions
// has 9 quads, so 36 vertices and 54 indices.
INSTANTIATE_TEST_SUITE_P(Table, Shapes, testing::Values(
    ShapeCase{"Box", R"({"generator": "box", "color": "#FF0000"})", 24, 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    ShapeCase{"BoxSizedAndOffset", R"({"generator": "box", "size": [2, 4, 6], "offset": [1, 0, 0], "color": [1, 0, 0, 1]})", 24, 36,
              {0, -2, -3}, {2, 2, 3}, true},
    ShapeCase{"BevelledBox", R"({"generator": "box", "size": [2, 2, 3], "bevel": 0.25, "color": "#FF0000"})", 96, 132,
              {-1, -1, -1.5f}, {1, 1, 1.5f}, true},
    ShapeCase{"Cylinder", R"({"generator": "cylinder", "segments": 8, "color": "#FF0000"})", 48, 84, {-0.5f, -0.5f, -0.5f},
              {0.5f, 0.5f, 0.5f}, true},
    ShapeCase{"CylinderAlongX", R"({"generator": "cylinder", "radius": 1, "height": 3, "segments": 4, "axis": "x", "color": "#FF0000"})",
              24, 36, {-1.5f, -1, -1}, {1.5f, 1, 1}, true},
    ShapeCase{"CylinderAlongZ", R"({"generator": "cylinder", "radius": 1, "height": 3, "segments": 4, "axis": "z", "color": "#FF0000"})",
              24, 36, {-1, -1, -1.5f}, {1, 1, 1.5f}, true},
    ShapeCase{"Plane", R"({"generator": "plane", "size": [4, 2], "subdivisions": 3, "color": "#FF0000"})", 36, 54, {-2, 0, -1},
              {2, 0, 1}, false}), dl::test::case_name);

TEST(MeshCache, TheSameSpecGivesTheSameMesh) {
    auto& g = dl::MeshGenerators::instance();
    auto a = g.make(dl::Json::parse(R"({"generator": "box", "size": [1, 2, 3]})"));
    // The same keys in another order must hit the same cache entry, so the order in which a recipe
    // is written cannot be part of its identity.
    auto b = g.make(dl::Json::parse(R"({"size": [1, 2, 3], "generator": "box"})"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, g.make(dl::Json::parse(R"({"generator": "box", "size": [1, 2, 4]})")));
    // A bare name is shorthand for a recipe with nothing but the generator, and shares its cache
    // entry.
    EXPECT_EQ(g.make("box"), g.make(dl::Json::parse(R"({"generator": "box"})")));
}

struct BadParam {
    const char* recipe;
    const char* message;
    // GoogleTest prints a failing parameter with this operator; without it the struct would show
    // as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadParam& c) {
        return os << c.recipe;
    }
};

class BadMeshParams : public testing::TestWithParam<BadParam> {};

TEST_P(BadMeshParams, NameTheParameter) {
    try {
        dl::MeshGenerators::instance().make(dl::Json::parse(GetParam().recipe));
        // Reached when make returns normally. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "accepted " << GetParam().recipe;
    } catch (const dl::ValueError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Messages about a value begin with generator.parameter, so the text leads straight to the key in
// the recipe. A bevel of 0.5 on the default box of size 1 is exactly half, which shows that the
// limit itself is refused.
INSTANTIATE_TEST_SUITE_P(Table, BadMeshParams, testing::Values(
    BadParam{R"({"generator": "box", "size": "big"})", "box.size: expected a vector [x, y, z], got \"big\""},
    BadParam{R"({"generator": "box", "size": [1, -1, 1]})", "box.size: every size must be above 0"},
    BadParam{R"({"generator": "box", "bevel": 0.5})", "box.bevel: must be less than half the smallest size"},
    BadParam{R"({"generator": "box", "colour": "#FFFFFF"})", "box: unknown parameter \"colour\""},
    BadParam{R"({"generator": "box", "color": "#GG0000"})", "box.color: \"#GG0000\" is not a colour #RRGGBB or #RRGGBBAA"},
    BadParam{R"({"generator": "box", "offset": [1, 2]})", "box.offset: expected a vector [x, y, z], got [1,2]"},
    BadParam{R"({"generator": "cylinder", "segments": 2})", "cylinder.segments: 2 is outside 3..256"},
    BadParam{R"({"generator": "cylinder", "radius": "wide"})", "cylinder.radius: expected a number, got a string"},
    BadParam{R"({"generator": "cylinder", "axis": "w"})", "cylinder.axis: \"w\" is not one of \"y\", \"x\", \"z\""},
    BadParam{R"({"generator": "plane", "subdivisions": 0})", "plane.subdivisions: 0 is outside 1..256"},
    BadParam{R"({"generator": "teapot"})", "no mesh generator \"teapot\" (known: box, cylinder, plane)"},
    BadParam{R"({"size": [1, 1, 1]})", "the mesh has no \"generator\""},
    BadParam{"42", "expected a mesh {\"generator\": NAME, ...} or a generator name, got a number"}),
    dl::test::case_name);

TEST(MeshField, ReadsASpecOrANameAndGivesTheSpecBack) {
    dl::MeshRef m;
    dl::FieldTraits<dl::MeshRef>::from_json("cylinder", m, dl::RefResolver::none());
    ASSERT_TRUE(m);
    // Six vertices per segment, four on the side and one on each cap, so the default cylinder has
    // 16 segments.
    EXPECT_EQ(m.get()->vertices.size(), 6u * 16u);
    // The bare name comes back in its object form, without the defaults written out.
    EXPECT_EQ(dl::FieldTraits<dl::MeshRef>::to_json(m), dl::Json::parse(R"({"generator": "cylinder"})"));
    EXPECT_EQ(dl::FieldTraits<dl::MeshRef>::kind(), "mesh");
    // Null is valid input and clears a reference that was set.
    dl::FieldTraits<dl::MeshRef>::from_json(nullptr, m, dl::RefResolver::none());
    EXPECT_FALSE(m);
    EXPECT_THROW(dl::FieldTraits<dl::MeshRef>::from_json(dl::Json::parse(R"({"generator": "box", "size": 1})"), m,
                                                        dl::RefResolver::none()),
                 dl::ValueError);
}

}  // namespace
