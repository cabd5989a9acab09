// Parameters of the shape generators: colours land where they are asked for, details follow
// their parameters, and a bad parameter is refused with a message naming it.
#include <set>

#include "core/FieldTraits.h"
#include "mesh_generators_checks.h"

#include "kit/Cases.h"

namespace {

using meshgen_test::generate;

// Counts triangles by the colour of their first vertex, which is what the triangles() helper
// stores, so a triangle counts once however its vertices are shared.
std::size_t triangles_coloured(const dl::Mesh& m, dl::Color c) {
    std::size_t n = 0;
    for (const auto& t : meshgen_test::triangles(m)) n += t.color == c;
    return n;
}

struct BadParam {
    const char* recipe;
    // Matched as a substring, so the rest of the message may change freely.
    const char* names;  // what the message must contain
    // Lets the test framework print the recipe when a row fails.
    friend std::ostream& operator<<(std::ostream& os, const BadParam& c) {
        return os << c.recipe;
    }
};

class BadParams : public testing::TestWithParam<BadParam> {};

// Only a dl::ValueError counts as a refusal. A recipe that names an unknown generator makes
// generate() throw a different exception, so a typo in a row fails the test instead of passing it.
TEST_P(BadParams, AreRefusedNamingTheParameter) { meshgen_test::expect_refused_naming(GetParam().recipe, GetParam().names); }

// The rows cover values out of range, values of the wrong type and a misspelt key, which must be
// reported and not ignored. Some rows turn on two values together: 8 lanes in a width of 4 leave
// 0.5 for each lane, and the message must name the lanes.
INSTANTIATE_TEST_SUITE_P(Table, BadParams, testing::Values(
    BadParam{R"({"generator": "wheel", "radius": -1})", "wheel.radius"},
    BadParam{R"({"generator": "wheel", "radius": "big"})", "wheel.radius"},
    BadParam{R"({"generator": "wheel", "rim_style": 5})", "wheel.rim_style"},
    BadParam{R"({"generator": "wheel", "rim_style": 1.5})", "wheel.rim_style"},
    BadParam{R"({"generator": "wheel", "rim_radius": 0.4})", "wheel.rim_radius"},
    BadParam{R"({"generator": "wheel", "segments": 3})", "wheel.segments"},
    BadParam{R"({"generator": "wheel", "tyre_color": "black"})", "wheel.tyre_color"},
    BadParam{R"({"generator": "wheel", "radus": 0.3})", "radus"},
    BadParam{R"({"generator": "road_strip", "lanes": 0})", "road_strip.lanes"},
    BadParam{R"({"generator": "road_strip", "lanes": 8, "width": 4})", "road_strip.lanes"},
    BadParam{R"({"generator": "road_strip", "kerbs": "yes"})", "road_strip.kerbs"},
    BadParam{R"({"generator": "road_strip", "dash_length": -3})", "road_strip.dash_length"},
    BadParam{R"({"generator": "terrain_patch", "resolution": 0})", "terrain_patch.resolution"},
    BadParam{R"({"generator": "terrain_patch", "seed": -1})", "terrain_patch.seed"},
    BadParam{R"({"generator": "terrain_patch", "height": -2})", "terrain_patch.height"},
    BadParam{R"({"generator": "building", "floors": 0})", "building.floors"},
    BadParam{R"({"generator": "building", "floor_height": "tall"})", "building.floor_height"},
    BadParam{R"({"generator": "building", "color": [1]})", "building.color"},
    BadParam{R"({"generator": "tree", "style": 2})", "tree.style"},
    BadParam{R"({"generator": "tree", "height": 0})", "tree.height"},
    BadParam{R"({"generator": "lamp_post", "arm_length": -1})", "lamp_post.arm_length"},
    BadParam{R"({"generator": "barrier", "length": 0})", "barrier.length"},
    BadParam{R"({"generator": "ramp", "height": -1})", "ramp.height"},
    BadParam{R"({"generator": "checkpoint_ring", "thickness": 5})", "checkpoint_ring.thickness"},
    BadParam{R"({"generator": "checkpoint_ring", "segments": 4})", "checkpoint_ring.segments"},
    BadParam{R"({"generator": "arrow", "width": -1})", "arrow.width"},
    BadParam{R"({"generator": "arrow", "offset": [1, 2]})", "arrow.offset"}),
    dl::test::case_name);

TEST(WheelColours, TyreAndRimTakeTheirOwnColours) {
    const dl::Color rim{0.8f, 0.6f, 0.1f}, tyre{0.05f, 0.05f, 0.05f};
    const dl::Mesh m = generate(R"({"generator": "wheel", "color": [0.8, 0.6, 0.1], "tyre_color": [0.05, 0.05, 0.05]})");
    EXPECT_GT(triangles_coloured(m, rim), 0u);
    EXPECT_GT(triangles_coloured(m, tyre), 0u);
    // The tread, the outermost faces, is tyre.
    for (const auto& t : meshgen_test::triangles(m)) {
        // The axle runs along x. A small normal.x picks faces that look away from the axle and
        // leaves out the side walls, and a distance above 0.3 from the axle leaves out faces
        // nearer the hub.
        if (std::abs(t.normal.x) < 0.1f && std::hypot(t.middle().y, t.middle().z) > 0.3f) {
            EXPECT_EQ(t.color, tyre);
        }
    }
}

// A band is one quad of two triangles on each of four sides, so 3 floors give 3 * 4 * 2 = 24. The
// exact count also requires that no wall has the window colour.
TEST(Building, HasOneWindowBandPerSidePerFloor) {
    for (int floors : {1, 3, 7}) {
        const dl::Mesh m = generate(dl::Json{{"generator", "building"}, {"floors", floors}, {"window_color", "#102030"}});
        dl::Color window;
        dl::parse_hex_color("#102030", window);
        EXPECT_EQ(triangles_coloured(m, window), static_cast<std::size_t>(floors) * 4 * 2) << floors << " floors";
    }
}

TEST(Building, TakesAPastelBySeedUnlessAColourIsGiven) {
    // Reads the wall colour from the first triangle, which relies on the building generator
    // emitting a wall before anything in another colour.
    auto wall = [](const dl::Json& recipe) { return meshgen_test::triangles(generate(recipe)).front().color; };
    std::set<std::tuple<float, float, float>> seen;
    for (int seed = 0; seed < 4; ++seed) {
        const dl::Color c = wall({{"generator", "building"}, {"seed", seed}});
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.6f) << "pastel";
        seen.insert({c.r, c.g, c.b});
    }
    // Four seeds must give four different colours. The next check repeats seed 3 with a colour of
    // its own, which must win over the seed.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(wall({{"generator", "building"}, {"seed", 3}, {"color", "#FF0000"}}), dl::Color(1, 0, 0));
}

TEST(RoadStrip, DashesTheCentreLineInItsColour) {
    const dl::Color yellow{1, 1, 0};
    // 24 m with 3 m dashes and 3 m gaps: four dashes, half a gap at each end.
    const dl::Mesh two = generate(R"({"generator": "road_strip", "length": 24, "dash_length": 3, "centre_color": [1, 1, 0]})");
    // A dash and its gap take 6 m, so 24 m holds four dashes of two triangles each.
    EXPECT_EQ(triangles_coloured(two, yellow), 8u);
    float first = 1e9f;
    for (const auto& v : two.vertices)
        if (v.color == yellow) first = std::min(first, v.position.z);
    // The strip is centred on z = 0 and starts at -12; half a 3 m gap puts the first dash at
    // -10.5.
    EXPECT_FLOAT_EQ(first, -12 + 1.5f);
    // Three lanes have no middle line, only two white lane lines.
    const dl::Mesh three = generate(R"({"generator": "road_strip", "length": 24, "lanes": 3, "width": 10, "centre_color": [1, 1, 0]})");
    EXPECT_EQ(triangles_coloured(three, yellow), 0u);
}

TEST(RoadStrip, KerbsAlternateRedAndWhiteAlongBothEdges) {
    const dl::Color red{1, 0, 0}, white{1, 1, 1};
    const dl::Mesh plain = generate(R"({"generator": "road_strip", "length": 10, "kerb_color": [1, 0, 0], "kerb_stripe_color": [1, 1, 1]})");
    // Kerb colours alone must not produce kerbs; the flag has to be set.
    EXPECT_EQ(triangles_coloured(plain, red), 0u);
    const dl::Mesh kerbed =
        generate(R"({"generator": "road_strip", "length": 10, "kerbs": true, "kerb_color": [1, 0, 0], "kerb_stripe_color": [1, 1, 1]})");
    // Ten one-metre blocks a side, half of each colour, twelve triangles a block.
    EXPECT_EQ(triangles_coloured(kerbed, red), 2u * 5 * 12);
    // Both counts are exact at 2 * 5 * 12 = 120, so this one holds only while no road line has
    // exactly the kerb's white.
    EXPECT_EQ(triangles_coloured(kerbed, white), 2u * 5 * 12);
}

// Compares heights in vertex order, so a seed must reproduce the same vertices in the same order
// as well as the same shape.
TEST(TerrainPatch, IsTheSameForASeedAndDiffersBetweenSeeds) {
    auto heights = [](int seed) {
        std::vector<float> out;
        for (const auto& v : generate(dl::Json{{"generator", "terrain_patch"}, {"seed", seed}}).vertices) out.push_back(v.position.y);
        return out;
    };
    EXPECT_EQ(heights(4), heights(4));
    EXPECT_NE(heights(4), heights(5));
}

// The left patch spans x from -10 to 10 and the right one, moved by 20, from 10 to 30. They meet
// at x = 10, where the heights at opposite edges of the two patches must agree.
TEST(TerrainPatch, NeighboursMeetWithoutAStep) {
    const dl::Mesh left = generate(R"({"generator": "terrain_patch", "size": 20, "resolution": 8, "height": 3, "seed": 2})");
    const dl::Mesh right = generate(R"({"generator": "terrain_patch", "size": 20, "resolution": 8, "height": 3, "seed": 2, "offset": [20, 0, 0]})");
    int shared = 0;
    for (const auto& a : left.vertices) {
        if (std::abs(a.position.x - 10) > 1e-4f) continue;
        for (const auto& b : right.vertices)
            if (std::abs(b.position.x - 10) < 1e-4f && std::abs(b.position.z - a.position.z) < 1e-4f) {
                // Vertices are paired by their z along the edge. A position may occur several
                // times in a mesh, so the counter below counts matching pairs, not distinct
                // points.
                EXPECT_NEAR(a.position.y, b.position.y, 1e-4f) << "at z " << a.position.z;
                ++shared;
            }
    }
    // Without this the test would pass when no vertices lined up and no height had been compared.
    EXPECT_GT(shared, 0);
}

TEST(TerrainPatch, UsesTheHighGreenOnlyUpHigh) {
    const dl::Color low{0, 0.4f, 0}, high{0, 0.8f, 0};
    const dl::Mesh m = generate(R"({"generator": "terrain_patch", "height": 10, "resolution": 24, "color": [0, 0.4, 0], "high_color": [0, 0.8, 0]})");
    EXPECT_GT(triangles_coloured(m, low), 0u);
    EXPECT_GT(triangles_coloured(m, high), 0u);
    // Compares two yes-or-no answers, so it fails both for high green at or below 5 and for
    // another colour above it. The limit is half the height of 10 asked for, taken at the
    // triangle's middle.
    for (const auto& t : meshgen_test::triangles(m)) EXPECT_EQ(t.color == high, t.middle().y > 5) << t.middle().y;
}

// The triangle count stands in for the number of tiers: three seeds must give three different
// counts.
TEST(Tree, SeedChangesTheNumberOfTiers) {
    std::set<std::size_t> counts;
    for (int seed = 0; seed < 3; ++seed) counts.insert(generate(dl::Json{{"generator", "tree"}, {"seed", seed}}).triangle_count());
    EXPECT_EQ(counts.size(), 3u);
}

// Vertices are compared index by index, so an offset may move them but must not change their
// number or order.
TEST(Offset, MovesTheWholeMesh) {
    const dl::Mesh here = generate(R"({"generator": "arrow"})");
    const dl::Mesh there = generate(R"({"generator": "arrow", "offset": [1, 2, 3]})");
    ASSERT_EQ(here.vertices.size(), there.vertices.size());
    for (std::size_t i = 0; i < here.vertices.size(); ++i)
        EXPECT_EQ(there.vertices[i].position, here.vertices[i].position + dl::Vec3(1, 2, 3));
}

}  // namespace

namespace {

// Intakes, lamps and glass panels in their own colour face the way they are meant to be seen.
struct FacingCase {
    const char* recipe;
    dl::Color colour;
    // Each matching face must have a dot product above 0.99 with this direction, which allows a
    // tilt of about 8 degrees.
    dl::Vec3 facing;
    friend std::ostream& operator<<(std::ostream& os, const FacingCase& c) {
        return os << c.recipe;
    }
};

class Openings : public testing::TestWithParam<FacingCase> {};

// The check also fails when no triangle has the colour, so a part that is missing or ignores its
// colour parameter does not slip through.
TEST_P(Openings, FaceTheWayTheyAreSeen) {
    meshgen_test::expect_coloured_faces_toward(GetParam().recipe, GetParam().colour, GetParam().facing);
}

// Blue is asked for so that the part can be found by colour alone: the lamp must face the ground
// and the road lines the sky.
INSTANTIATE_TEST_SUITE_P(Table, Openings, testing::Values(
    FacingCase{R"({"generator": "lamp_post", "lamp_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::down()},
    FacingCase{R"({"generator": "road_strip", "line_color": [0, 0, 1]})", {0, 0, 1}, dl::Vec3::up()}),
    dl::test::case_name);

}  // namespace
