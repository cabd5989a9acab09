// Every shape generator, with its defaults and with parameters of its own: well formed, facing
// outward, and as large as asked.
#include "mesh_generators_checks.h"

#include "kit/Cases.h"

namespace {

// Solid: closed pieces and panels on them. Up: an open surface seen from above. Panels: only
// meaningful on the mesh they cover (the car glass; checked with its body).
enum class Facing { Solid, Up, Panels };
enum class Size { Matches, Within };

struct GeneratorCase : dl::test::Named {
    const char* recipe;
    dl::Vec3 lo, hi;  // the size asked for
    Size size;
    Facing facing;
};

class Generators : public testing::TestWithParam<GeneratorCase> {};

TEST_P(Generators, MakeWellFormedOutwardMeshesOfTheAskedSize) {
    const auto& c = GetParam();
    const dl::Mesh m = meshgen_test::generate(c.recipe);
    meshgen_test::expect_well_formed(m);
    // A few per cent of the size along each axis, at least a centimetre.
    auto tolerance = [&](float extent) { return std::max(0.01f, 0.03f * extent); };
    const dl::Vec3 extent = c.hi - c.lo;
    for (int axis = 0; axis < 3; ++axis) {
        const float tol = tolerance(extent[axis]);
        if (c.size == Size::Matches) {
            EXPECT_NEAR(m.bounds_min[axis], c.lo[axis], tol) << "axis " << axis;
            EXPECT_NEAR(m.bounds_max[axis], c.hi[axis], tol) << "axis " << axis;
        } else {
            EXPECT_GE(m.bounds_min[axis], c.lo[axis] - tol) << "axis " << axis;
            EXPECT_LE(m.bounds_max[axis], c.hi[axis] + tol) << "axis " << axis;
        }
    }
    if (c.facing == Facing::Solid) {
        EXPECT_GT(meshgen_test::signed_volume(m), 0);
        EXPECT_EQ(meshgen_test::faces_turned_inside_out(m), 0);
    } else if (c.facing == Facing::Up) {
        for (const auto& t : meshgen_test::triangles(m)) ASSERT_GT(t.normal.y, 0);
    }
}

constexpr auto M = Size::Matches;
constexpr auto W = Size::Within;
constexpr auto S = Facing::Solid;

INSTANTIATE_TEST_SUITE_P(Table, Generators, testing::Values(
    GeneratorCase{"Wheel", R"({"generator": "wheel"})", {-0.12f, -0.34f, -0.34f}, {0.12f, 0.34f, 0.34f}, M, S},
    GeneratorCase{"WheelCustom", R"({"generator": "wheel", "radius": 0.4, "width": 0.3, "rim_radius": 0.3, "rim_style": 3,
                  "segments": 20, "color": "#C08020", "tyre_color": [0.1, 0.1, 0.1], "offset": [1, 0, 0]})",
                  {0.85f, -0.4f, -0.4f}, {1.15f, 0.4f, 0.4f}, M, S},
    GeneratorCase{"CarBody", R"({"generator": "car_body"})", {-0.9f, -0.675f, -2.1f}, {0.9f, 0.675f, 2.1f}, M, S},
    GeneratorCase{"CarBodyCustom", R"({"generator": "car_body", "length": 4.6, "width": 1.9, "height": 1.2, "cabin_length": 1.8,
                  "cabin_height": 0.45, "cabin_offset": 0.3, "nose_shape": 2, "tail_shape": 2, "bevel": 0.1, "color": "#203040"})",
                  {-0.95f, -0.6f, -2.3f}, {0.95f, 0.6f, 2.3f}, M, S},
    GeneratorCase{"CarGlass", R"({"generator": "car_glass"})", {-0.9f, -0.675f, -2.1f}, {0.9f, 0.675f, 2.1f}, W, Facing::Panels},
    GeneratorCase{"CarLamps", R"({"generator": "car_lamps", "nose_shape": 1, "tail_shape": 1})", {-0.9f, -0.675f, -2.12f},
                  {0.9f, 0.675f, 2.12f}, W, S},
    GeneratorCase{"Spoiler", R"({"generator": "spoiler"})", {-0.65f, 0, -0.14f}, {0.65f, 0.3f, 0.14f}, M, S},
    GeneratorCase{"SpoilerDoubleElement", R"({"generator": "spoiler", "width": 1.5, "height": 0.4, "chord": 0.3, "style": 2})",
                  {-0.75f, 0, -0.15f}, {0.75f, 0.4f, 0.15f}, W, S},
    GeneratorCase{"SpoilerDucktail", R"({"generator": "spoiler", "style": 3, "height": 0.08})", {-0.65f, 0, -0.14f},
                  {0.65f, 0.08f, 0.14f}, M, S},
    GeneratorCase{"HoodScoop", R"({"generator": "hood_scoop"})", {-0.275f, 0, -0.35f}, {0.275f, 0.12f, 0.35f}, M, S},
    GeneratorCase{"HoodScoopLouvres", R"({"generator": "hood_scoop", "style": 2, "length": 0.8, "width": 0.6, "height": 0.1})",
                  {-0.3f, 0, -0.4f}, {0.3f, 0.1f, 0.4f}, W, S},
    GeneratorCase{"RoofBox", R"({"generator": "roof_piece"})", {-0.5f, 0, -0.65f}, {0.5f, 0.25f, 0.65f}, M, S},
    GeneratorCase{"RoofRack", R"({"generator": "roof_piece", "style": 1, "width": 1.1, "length": 1.4, "height": 0.1})",
                  {-0.55f, 0, -0.7f}, {0.55f, 0.1f, 0.7f}, M, S},
    GeneratorCase{"RoofLightBar", R"({"generator": "roof_piece", "style": 2, "lamp_color": "#FFFFFF"})", {-0.5f, 0, -0.65f},
                  {0.5f, 0.25f, 0.65f}, W, S},
    GeneratorCase{"NeonStrip", R"({"generator": "neon_strip", "length": 3, "width": 0.05})", {-0.025f, -0.0125f, -1.5f},
                  {0.025f, 0.0125f, 1.5f}, M, S},
    GeneratorCase{"RoadStrip", R"({"generator": "road_strip"})", {-4, -0.1f, -10}, {4, 0.004f, 10}, M, S},
    GeneratorCase{"RoadStripWithKerbs", R"({"generator": "road_strip", "length": 30, "width": 12, "lanes": 4, "dash_length": 2,
                  "kerbs": true, "centre_color": "#FFFFFF"})", {-6, -0.1f, -15}, {6, 0.06f, 15}, M, S},
    GeneratorCase{"TerrainPatch", R"({"generator": "terrain_patch"})", {-20, 0, -20}, {20, 1.5f, 20}, W, Facing::Up},
    GeneratorCase{"TerrainPatchCustom", R"({"generator": "terrain_patch", "size": 64, "resolution": 32, "height": 4, "seed": 9,
                  "offset": [64, 0, 0]})", {32, 0, -32}, {96, 4, 32}, W, Facing::Up},
    GeneratorCase{"Building", R"({"generator": "building"})", {-6, 0, -5}, {6, 12.8f, 5}, M, S},
    GeneratorCase{"BuildingTall", R"({"generator": "building", "width": 8, "depth": 20, "floors": 12, "floor_height": 3,
                  "color": "#A0C0E0"})", {-4, 0, -10}, {4, 36, 10}, M, S},
    GeneratorCase{"TreeCones", R"({"generator": "tree"})", {-1.5f, 0, -1.5f}, {1.5f, 5, 1.5f}, M, S},
    GeneratorCase{"TreeSpheres", R"({"generator": "tree", "style": 1, "height": 6, "radius": 2, "seed": 2})", {-2, 0, -2},
                  {2, 6, 2}, M, S},
    GeneratorCase{"LampPost", R"({"generator": "lamp_post"})", {-0.18f, 0, -0.18f}, {1.6f, 6, 0.18f}, M, S},
    GeneratorCase{"Barrier", R"({"generator": "barrier", "length": 4, "height": 1.2})", {-2, 0, -0.36f}, {2, 1.2f, 0.36f}, M, S},
    GeneratorCase{"Ramp", R"({"generator": "ramp", "length": 8, "width": 3, "height": 1.5})", {-1.5f, 0, -4}, {1.5f, 1.5f, 4}, M, S},
    GeneratorCase{"CheckpointRing", R"({"generator": "checkpoint_ring"})", {-4.15f, -4.15f, -0.15f}, {4.15f, 4.15f, 0.15f}, M, S},
    GeneratorCase{"Arrow", R"({"generator": "arrow", "length": 3, "width": 1.5, "thickness": 0.2})", {-0.75f, -0.1f, -1.5f},
                  {0.75f, 0.1f, 1.5f}, M, S}), dl::test::case_name);

TEST(Generators, AreAllRegistered) {
    for (const char* name : {"wheel", "car_body", "car_glass", "car_lamps", "spoiler", "hood_scoop", "roof_piece", "neon_strip",
                             "road_strip", "terrain_patch", "building", "tree", "lamp_post", "barrier", "ramp", "checkpoint_ring",
                             "arrow"})
        EXPECT_NE(dl::MeshGenerators::instance().find(name), nullptr) << name;
}

// Every style of a part is its own shape, and every style is well formed.
struct StyleCase {
    const char* generator;
    const char* key;
    int count;
    friend std::ostream& operator<<(std::ostream& os, const StyleCase& c) {
        return os << c.generator << "_" << c.key;
    }
};

class Styles : public testing::TestWithParam<StyleCase> {};

bool same_mesh(const dl::Mesh& a, const dl::Mesh& b) {
    if (a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].position != b.vertices[i].position) return false;
    return true;
}

TEST_P(Styles, DifferFromEachOther) {
    const auto& c = GetParam();
    std::vector<dl::Mesh> meshes;
    for (int s = 0; s < c.count; ++s) {
        meshes.push_back(meshgen_test::generate(dl::Json{{"generator", c.generator}, {c.key, s}}));
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(s));
        meshgen_test::expect_well_formed(meshes.back());
        EXPECT_GT(meshgen_test::signed_volume(meshes.back()), 0);
        EXPECT_EQ(meshgen_test::faces_turned_inside_out(meshes.back()), 0);
    }
    for (int a = 0; a < c.count; ++a)
        for (int b = a + 1; b < c.count; ++b) EXPECT_FALSE(same_mesh(meshes[a], meshes[b])) << c.key << " " << a << " and " << b;
}

INSTANTIATE_TEST_SUITE_P(Table, Styles, testing::Values(
    StyleCase{"wheel", "rim_style", 5}, StyleCase{"spoiler", "style", 5}, StyleCase{"hood_scoop", "style", 5},
    StyleCase{"roof_piece", "style", 5}, StyleCase{"tree", "style", 2}, StyleCase{"tree", "seed", 3},
    StyleCase{"car_body", "nose_shape", 3}, StyleCase{"car_body", "tail_shape", 3}), dl::test::case_name);

}  // namespace
