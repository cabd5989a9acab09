// Every shape generator, with its defaults and with parameters of its own: well formed, facing
// outward, and as large as asked.
#include "mesh_generators_checks.h"

#include "kit/Cases.h"

namespace {

using meshgen_test::Facing;
using meshgen_test::Size;

using meshgen_test::GeneratorCase;

class Generators : public testing::TestWithParam<GeneratorCase> {};

// The work is in the shared helper, so a row here needs just its JSON, the two corners of the
// expected bounds, how strictly they hold and which way the faces should look.
TEST_P(Generators, MakeWellFormedOutwardMeshesOfTheAskedSize) {
    meshgen_test::expect_case_as_asked(GetParam());
}

// For shapes whose extent follows exactly from their parameters.
constexpr auto M = Size::Matches;
// For terrain, whose heights vary with the seed: the bounds are limits it has to stay inside, not
// values it must reach.
constexpr auto W = Size::Within;
constexpr auto S = Facing::Solid;

// The expected corners are worked out from the parameters. The custom wheel is 0.3 wide about an
// offset of x = 1, so it spans 0.85 to 1.15, with its radius of 0.4 in y and z. The tall building
// has 12 floors of 3, which makes 36. The custom terrain is 64 wide about x = 64, so it spans 32
// to 96. Kerbs raise the top of the road from 0.004 to 0.06.
INSTANTIATE_TEST_SUITE_P(Table, Generators, testing::Values(
    GeneratorCase{"Wheel", R"({"generator": "wheel"})", {-0.12f, -0.34f, -0.34f}, {0.12f, 0.34f, 0.34f}, M, S},
    GeneratorCase{"WheelCustom", R"({"generator": "wheel", "radius": 0.4, "width": 0.3, "rim_radius": 0.3, "rim_style": 3,
                  "segments": 20, "color": "#C08020", "tyre_color": [0.1, 0.1, 0.1], "offset": [1, 0, 0]})",
                  {0.85f, -0.4f, -0.4f}, {1.15f, 0.4f, 0.4f}, M, S},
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

// The table's suite is called Table/Generators, so this plain test can share the name without the
// fixture.
TEST(Generators, AreAllRegistered) {
    // The names are written out by hand, so a new generator has to be added here as well as to the
    // table. A missing one is reported by name and the loop goes on.
    for (const char* name : {"wheel", "road_strip", "terrain_patch", "building", "tree", "lamp_post", "barrier", "ramp", "checkpoint_ring",
                             "arrow"})
        EXPECT_NE(dl::MeshGenerators::instance().find(name), nullptr) << name;
}

// Every style of a part is its own shape, and every style is well formed.
struct StyleCase {
    // The name the generator is registered under.
    const char* generator;
    // The parameter that is varied.
    const char* key;
    // How many values of that parameter are compared.
    int count;
    // The key has to be part of the text, since two of the cases share the generator "tree".
    friend std::ostream& operator<<(std::ostream& os, const StyleCase& c) {
        return os << c.generator << "_" << c.key;
    }
};

class Styles : public testing::TestWithParam<StyleCase> {};

TEST_P(Styles, DifferFromEachOther) {
    const auto& c = GetParam();
    meshgen_test::expect_styles_differ(c.generator, c.key, c.count);
}

// A tree's seed is not a style, but the same rule holds for it: three seeds have to give three
// different trees.
INSTANTIATE_TEST_SUITE_P(Table, Styles, testing::Values(
    StyleCase{"wheel", "rim_style", 5}, StyleCase{"tree", "style", 2}, StyleCase{"tree", "seed", 3}),
    dl::test::case_name);

}  // namespace
