// The car's own parts, which this game registers with the engine's mesh generators: each is
// well formed, faces outward and is as large as asked; every style is its own shape; bad
// parameters are refused by name; intakes and lamps face the way they are seen.
#include "platform/render/mesh_generators_checks.h"

namespace {

using meshgen_test::Facing;
using meshgen_test::Size;

using meshgen_test::GeneratorCase;

// Carries no state of its own. Whatever a test needs is in its GeneratorCase, so adding a part to
// the checks means adding a row to the table below.
class CarParts : public testing::TestWithParam<GeneratorCase> {};

// Runs once per row. The recipe, the two corners of the box and the two rules for comparing them
// all come from GetParam().
TEST_P(CarParts, MakeWellFormedOutwardMeshesOfTheAskedSize) {
    meshgen_test::expect_case_as_asked(GetParam());
}

// Short names for the values most rows use. Facing::Panels is written out, since only the two
// glass rows take it.
constexpr auto M = Size::Matches;
constexpr auto W = Size::Within;
constexpr auto S = Facing::Solid;

// Each row holds a test name, a recipe, the lowest and highest corner of the expected box, and how
// size and facing are judged. Bodies are centred on the origin, so the corners are half the size:
// length 4.6, width 1.9 and height 1.2 give 2.3, 0.95 and 0.6. Spoilers, scoops and roof pieces
// stand on y = 0 instead, so a height of 0.4 runs from 0 to 0.4. Parameters left out take the
// generator's defaults, so changing a default means changing these corners. Glass and lamps are
// held within the body's box, with 0.02 more at each end for lamps.
INSTANTIATE_TEST_SUITE_P(Table, CarParts, testing::Values(
    GeneratorCase{"CarBody", R"({"generator": "car_body"})", {-0.9f, -0.675f, -2.1f}, {0.9f, 0.675f, 2.1f}, M, S},
    GeneratorCase{"CarBodyCustom", R"({"generator": "car_body", "length": 4.6, "width": 1.9, "height": 1.2, "cabin_length": 1.8,
                  "cabin_height": 0.45, "cabin_offset": 0.3, "nose_shape": 2, "tail_shape": 2, "bevel": 0.1, "color": "#203040"})",
                  {-0.95f, -0.6f, -2.3f}, {0.95f, 0.6f, 2.3f}, M, S},
    GeneratorCase{"CarBodyPickup", R"({"generator": "car_body", "length": 5.2, "width": 1.9, "height": 1.7, "cabin_length": 1.8,
                  "cabin_height": 0.62, "cabin_offset": 0.55, "nose_shape": 1, "tail_shape": 3})",
                  {-0.95f, -0.85f, -2.6f}, {0.95f, 0.85f, 2.6f}, M, S},
    GeneratorCase{"CarBodyRoadster", R"({"generator": "car_body", "length": 3.9, "height": 1.15, "cabin_height": 0.38,
                  "cabin_length": 1.3, "cabin_offset": -0.35, "cabin_style": 1})", {-0.9f, -0.575f, -1.95f}, {0.9f, 0.575f, 1.95f}, M, S},
    GeneratorCase{"CarGlassOpenTop", R"({"generator": "car_glass", "cabin_style": 1})", {-0.9f, -0.675f, -2.1f}, {0.9f, 0.675f, 2.1f},
                  W, Facing::Panels},
    GeneratorCase{"CarLampsPickup", R"({"generator": "car_lamps", "tail_shape": 3})", {-0.9f, -0.675f, -2.12f},
                  {0.9f, 0.675f, 2.12f}, W, S},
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
                  {0.025f, 0.0125f, 1.5f}, M, S}),
    dl::test::case_name);

// One integer parameter of one generator, and how many different shapes it selects.
struct StyleCase {
    const char* generator;
    const char* key;
    // One more than the highest accepted value. A nose_shape count of 3 stands for the values 0, 1
    // and 2.
    int count;
};

class CarPartStyles : public testing::TestWithParam<StyleCase> {};

// Only the generator, the key and the count are passed on, so the other parameters are not part of
// a case.
TEST_P(CarPartStyles, DifferFromEachOther) {
    const auto& c = GetParam();
    meshgen_test::expect_styles_differ(c.generator, c.key, c.count);
}

// The counts agree with the first refused values in the table of bad parameters: nose_shape 3,
// tail_shape 4, cabin_style 2 and spoiler style 5. A new style therefore changes both tables, and
// a new nose or tail also changes the loops in every_shape. Generator and key together form the
// test name, so a pair may appear only once.
INSTANTIATE_TEST_SUITE_P(Table, CarPartStyles, testing::Values(
    StyleCase{"spoiler", "style", 5}, StyleCase{"hood_scoop", "style", 5}, StyleCase{"roof_piece", "style", 5},
    StyleCase{"car_body", "nose_shape", 3}, StyleCase{"car_body", "tail_shape", 4}, StyleCase{"car_body", "cabin_style", 2}),
    [](const testing::TestParamInfo<StyleCase>& p) { return std::string(p.param.generator) + "_" + p.param.key; });

// A recipe that must be turned down, with the text its error has to carry.
struct BadParam {
    // Becomes the test's name, so it must be unique in the table and made of letters, digits or
    // underscores.
    const char* label;
    const char* recipe;
    const char* names;  // what the message must contain
};

class CarPartBadParams : public testing::TestWithParam<BadParam> {};

// A refusal alone is not enough: the message must also point to the parameter at fault, written as
// generator.parameter.
TEST_P(CarPartBadParams, AreRefusedNamingTheParameter) {
    meshgen_test::expect_refused_naming(GetParam().recipe, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Table, CarPartBadParams, testing::Values(
    BadParam{"BodyLength", R"({"generator": "car_body", "length": -4})", "car_body.length"},
    BadParam{"BodyNose", R"({"generator": "car_body", "nose_shape": 3})", "car_body.nose_shape"},
    BadParam{"BodyTailByName", R"({"generator": "car_body", "tail_shape": "hatch"})", "car_body.tail_shape"},
    BadParam{"BodyCabinHeight", R"({"generator": "car_body", "cabin_height": 1.2})", "car_body.cabin_height"},
    BadParam{"BodyCabinLength", R"({"generator": "car_body", "cabin_length": 4})", "car_body.cabin_length"},
    BadParam{"BodyCabinOffset", R"({"generator": "car_body", "cabin_offset": 1.5})", "car_body.cabin_offset"},
    BadParam{"BodyTailPastBed", R"({"generator": "car_body", "tail_shape": 4})", "car_body.tail_shape"},
    BadParam{"BodyCabinStyle", R"({"generator": "car_body", "cabin_style": 2})", "car_body.cabin_style"},
    BadParam{"BodyBevel", R"({"generator": "car_body", "bevel": 0.5})", "car_body.bevel"},
    BadParam{"GlassWidth", R"({"generator": "car_glass", "width": 0})", "car_glass.width"},
    BadParam{"LampsTailColour", R"({"generator": "car_lamps", "tail_color": [1, 0]})", "car_lamps.tail_color"},
    BadParam{"SpoilerStyle", R"({"generator": "spoiler", "style": 5})", "spoiler.style"},
    BadParam{"SpoilerChord", R"({"generator": "spoiler", "chord": 0})", "spoiler.chord"},
    BadParam{"HoodStyle", R"({"generator": "hood_scoop", "style": -1})", "hood_scoop.style"},
    BadParam{"HoodIntakeColour", R"({"generator": "hood_scoop", "intake_color": true})", "hood_scoop.intake_color"},
    BadParam{"RoofHeight", R"({"generator": "roof_piece", "height": -0.2})", "roof_piece.height"},
    BadParam{"NeonWidth", R"({"generator": "neon_strip", "width": -0.1})", "neon_strip.width"}),
    [](const testing::TestParamInfo<BadParam>& p) { return std::string(p.param.label); });

// A part with an opening or lamp painted in a marker colour, and the direction that colour must
// face.
struct FacingCase {
    const char* label;
    const char* recipe;
    // Must equal the intake_color or lamp_color in the recipe, because the faces to check are
    // picked by it.
    dl::Color colour;
    dl::Vec3 facing;
};

class CarPartOpenings : public testing::TestWithParam<FacingCase> {};

// Checks the coloured faces only; the outward facing of whole parts is covered by CarParts.
TEST_P(CarPartOpenings, FaceTheWayTheyAreSeen) {
    meshgen_test::expect_coloured_faces_toward(GetParam().recipe, GetParam().colour, GetParam().facing);
}

// Pure blue serves as the marker in each row, given once as JSON for the generator and once as a
// Color for the check. Change both together.
INSTANTIATE_TEST_SUITE_P(Table, CarPartOpenings, testing::Values(
    FacingCase{"HoodSingle", R"({"generator": "hood_scoop", "style": 0, "intake_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::forward()},
    FacingCase{"HoodTwin", R"({"generator": "hood_scoop", "style": 1, "intake_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::forward()},
    FacingCase{"HoodLouvres", R"({"generator": "hood_scoop", "style": 2, "intake_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::forward()},
    FacingCase{"HoodShaker", R"({"generator": "hood_scoop", "style": 4, "intake_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::forward()},
    FacingCase{"RoofLightBar", R"({"generator": "roof_piece", "style": 2, "lamp_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::forward()}),
    [](const testing::TestParamInfo<FacingCase>& p) { return std::string(p.param.label); });

}  // namespace
