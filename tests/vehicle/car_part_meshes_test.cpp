// The car body, its glass and its lamps: every nose, tail, bevel and cabin stays low-poly and
// fills the asked size, and the three pieces line up.
#include "platform/render/mesh_generators_checks.h"

#include "kit/Cases.h"

namespace {

// One combination of shape choices. The cabin comes last with a default, so closed cars can be
// written with three values.
struct CarCase {
    int nose, tail;
    float bevel;
    int cabin = 0;  // 0 closed, 1 open top
    // GoogleTest prints a failing case through this operator. Nose 0, tail 3 and bevel 0.1 read as
    // nose0_tail3_bevelled.
    friend std::ostream& operator<<(std::ostream& os, const CarCase& c) {
        return os << "nose" << c.nose << "_tail" << c.tail << (c.bevel > 0 ? "_bevelled" : "_square")
                  << (c.cabin == 1 ? "_open" : "");
    }
};

// The parameterised tests run under the name Every/CarShapes, while the plain TESTs further down
// run under CarShapes, so a filter needs a wildcard to catch both.
class CarShapes : public testing::TestWithParam<CarCase> {};

// Gives body, glass and lamps the same numbers, without which they could not line up. The literals
// in the tests below come from this size: half of 4.4, 1.8 and 1.3 is 2.2, 0.9 and 0.65.
dl::Json car_spec(const char* generator, const CarCase& c) {
    return {{"generator", generator}, {"length", 4.4}, {"width", 1.8}, {"height", 1.3}, {"nose_shape", c.nose},
            {"tail_shape", c.tail},   {"bevel", c.bevel}, {"cabin_style", c.cabin}};
}

TEST_P(CarShapes, BodyIsLowPolyAndFillsItsSize) {
    const dl::Mesh m = meshgen_test::generate(car_spec("car_body", GetParam()));
    meshgen_test::expect_well_formed(m);
    EXPECT_GE(m.triangle_count(), 20u);
    // A pickup's bed adds four blocks and an open car's hoops two, of 12 triangles each.
    const unsigned blocks = (GetParam().tail == 3 ? 4u : 0u) + (GetParam().cabin == 1 ? 2u : 0u);
    // An open pickup has six blocks and so may use 60 + 72 = 132 triangles; a closed car of
    // another tail may use 60.
    EXPECT_LE(m.triangle_count(), 60u + 12u * blocks);
    // The signed volume is positive when the triangles are wound outward as a whole; a mesh turned
    // inside out gives a negative one.
    EXPECT_GT(meshgen_test::signed_volume(m), 0);
    const dl::Vec3 size{1.8f, 1.3f, 4.4f};
    for (int axis = 0; axis < 3; ++axis) {
        // The slack is 3% of each axis, which is 0.132 along the length of 4.4.
        EXPECT_NEAR(m.bounds_min[axis], -0.5f * size[axis], 0.03f * size[axis]);
        EXPECT_NEAR(m.bounds_max[axis], 0.5f * size[axis], 0.03f * size[axis]);
    }
}

TEST_P(CarShapes, GlassLooksOutOfTheCabinAboveTheDeck) {
    const dl::Mesh body = meshgen_test::generate(car_spec("car_body", GetParam()));
    const dl::Mesh glass = meshgen_test::generate(car_spec("car_glass", GetParam()));
    meshgen_test::expect_well_formed(glass);
    // Two triangles for each of windscreen, rear window and the two sides; an open car has only
    // its windscreen.
    EXPECT_EQ(glass.triangle_count(), GetParam().cabin == 1 ? 2u : 8u);
    // Works out the cabin's centre from the default proportions, as car_spec sets neither cabin
    // height nor offset. The cabin takes 0.4 of the height, 0.52, so its middle is at 0.65 - 0.26
    // = 0.39, and it sits 0.22 behind the centre.
    const dl::Vec3 cabin_middle{0, 0.65f - 0.5f * 0.4f * 1.3f, -0.05f * 4.4f};
    for (const auto& t : meshgen_test::triangles(glass)) {
        // A positive product means the pane faces away from the cabin's middle, so it is seen from
        // outside.
        EXPECT_GT(dl::dot(t.normal, t.middle() - cabin_middle), 0);
        // The deck lies at 0.65 - 0.52 = 0.13, where the cabin begins.
        EXPECT_GT(t.middle().y, 0.65f - 0.4f * 1.3f);
        EXPECT_LT(t.color.a, 1);
    }
    // The panes enclose no volume by themselves, so they are judged together with the body they
    // sit on.
    EXPECT_EQ(meshgen_test::faces_turned_inside_out(meshgen_test::merged(body, glass)), 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(glass.bounds_min[axis], body.bounds_min[axis]);
        EXPECT_LE(glass.bounds_max[axis], body.bounds_max[axis]);
    }
}

TEST_P(CarShapes, HeadLampsSitOnTheNoseAndTailLampsOnTheTail) {
    const dl::Mesh lamps = meshgen_test::generate(car_spec("car_lamps", GetParam()));
    meshgen_test::expect_well_formed(lamps);
    EXPECT_GT(meshgen_test::signed_volume(lamps), 0);
    int head = 0, tail = 0;
    for (const auto& v : lamps.vertices) {
        // Lamps are told apart by colour: strong red with little green is a tail lamp, anything
        // else counts as a head lamp.
        const bool is_tail = v.color.r > 0.5f && v.color.g < 0.5f;
        EXPECT_GT(std::abs(v.position.z), 2.1f) << "a lamp away from the ends";
        // Lamps may stand out from the body's end at 2.2 by less than 0.02.
        EXPECT_LT(std::abs(v.position.z), 2.2f + 0.02f);
        if (is_tail) {
            ++tail;
            EXPECT_LT(v.position.z, 0);
        } else {
            ++head;
            EXPECT_GT(v.position.z, 0);
        }
        EXPECT_GT(v.position.y, -0.65f);
    }
    EXPECT_EQ(head, tail);
    // Together with the equality above, this shows that both ends have lamps.
    EXPECT_GT(head, 0);
}

// Three noses, four tails and two bevels make 24 closed cars, and four open ones bring the total
// to 28.
std::vector<CarCase> every_shape() {
    std::vector<CarCase> out;
    for (int nose = 0; nose < 3; ++nose)
        for (int tail = 0; tail < 4; ++tail)
            for (float bevel : {0.0f, 0.1f}) out.push_back({nose, tail, bevel});
    // Each tail is tried once with an open top, while tail % 3 cycles the nose through 0, 1, 2, 0.
    for (int tail = 0; tail < 4; ++tail) out.push_back({tail % 3, tail, 0.08f, 1});
    return out;
}

// Names must be unique. The open cars also count as bevelled, and the _open ending keeps them
// apart from closed cars of the same nose and tail.
INSTANTIATE_TEST_SUITE_P(Every, CarShapes, testing::ValuesIn(every_shape()), [](const testing::TestParamInfo<CarCase>& p) {
    return "nose" + std::to_string(p.param.nose) + "_tail" + std::to_string(p.param.tail) +
           (p.param.bevel > 0 ? "_bevelled" : "_square") + (p.param.cabin == 1 ? "_open" : "");
});

// The top of the body's end face at z: the highest vertex there.
float end_face_top(const dl::Mesh& m, float z) {
    // Stays at -1e9 when no vertex lies at z, so callers must pass the exact end of the body, 2.1
    // for the default length.
    float top = -1e9f;
    for (const auto& v : m.vertices)
        if (std::abs(v.position.z - z) < 1e-4f) top = std::max(top, v.position.y);
    return top;
}

TEST(CarShapes, NoseShapesRunFromLowWedgeToTallBluntFace) {
    auto nose_top = [](int nose) {
        return end_face_top(meshgen_test::generate(dl::Json{{"generator", "car_body"}, {"nose_shape", nose}}), 2.1f);
    };
    EXPECT_LT(nose_top(2), nose_top(0));
    EXPECT_LT(nose_top(0), nose_top(1));
}

TEST(CarShapes, TailShapesRunFromLowFastbackToTallHatch) {
    auto tail_top = [](int tail) {
        return end_face_top(meshgen_test::generate(dl::Json{{"generator", "car_body"}, {"tail_shape", tail}}), -2.1f);
    };
    EXPECT_LT(tail_top(2), tail_top(1));
    EXPECT_LT(tail_top(1), tail_top(0));
    EXPECT_LT(tail_top(0), tail_top(3)) << "a pickup's tailgate stands to the deck";
}

// A point a ray straight down from high above meets first: the top of whatever is under it.
float top_under(const dl::Mesh& m, float x, float z) {
    float top = -1e9f;
    for (const auto& t : meshgen_test::triangles(m)) {
        // Barycentric test in the x-z plane.
        const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        // A triangle that is vertical, or has no area seen from above, covers no point in this
        // plane and would lead to a division by zero.
        if (std::abs(d) < 1e-9f) continue;
        const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
        const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
        // Points exactly on an edge count as inside, so a ray along a seam between two triangles
        // still hits.
        if (u < 0 || v < 0 || u + v > 1) continue;
        // The weights u, v and the remainder blend the corner heights into the height at (x, z).
        top = std::max(top, u * t.a.y + v * t.b.y + (1 - u - v) * t.c.y);
    }
    return top;
}

TEST(CarShapes, APickupsBedIsOpenBetweenItsWallsBehindTheCabin) {
    const dl::Mesh m = meshgen_test::generate(R"({"generator": "car_body", "tail_shape": 3})");
    // Defaults: 4.2 long, 1.8 wide, 1.35 high, the cabin 0.54 high and 2.016 long at -0.21.
    const float deck = 0.675f - 0.54f, bed_z = -1.6f;
    // The deck is at 0.135, so the floor must be below -0.065.
    EXPECT_LT(top_under(m, 0, bed_z), deck - 0.2f) << "the bed's floor lies well below the deck";
    EXPECT_NEAR(top_under(m, 0.88f, bed_z), deck, 1e-3f) << "its walls stand to the deck";
    EXPECT_NEAR(top_under(m, 0, -2.09f), deck, 1e-3f) << "and so does its tailgate";
    EXPECT_NEAR(top_under(m, 0, 0), 0.675f, 1e-3f) << "the cabin keeps its roof";
}

TEST(CarShapes, AnOpenCarHasNoRoofButHoopsBehindItsSeats) {
    const dl::Mesh closed = meshgen_test::generate(R"({"generator": "car_body"})");
    const dl::Mesh open = meshgen_test::generate(R"({"generator": "car_body", "cabin_style": 1})");
    const float deck = 0.675f - 0.54f;
    EXPECT_NEAR(top_under(closed, 0, -0.2f), 0.675f, 1e-3f);
    EXPECT_NEAR(top_under(open, 0, -0.2f), deck, 1e-3f) << "the seats are open to the sky";
    // The cabin runs from -1.218 to 0.798, so z = -0.85 is in its rear part.
    EXPECT_NEAR(top_under(open, 0.45f, -0.85f), 0.675f, 1e-3f) << "a hoop stands behind a seat";
}

TEST(CarShapes, BevelCutsTheBottomEdges) {
    // Without a bevel the bottom corner (x = half width, y = bottom) is a vertex; with one it is cut away.
    auto has_bottom_corner = [](double bevel) {
        const dl::Mesh m = meshgen_test::generate(dl::Json{{"generator", "car_body"}, {"bevel", bevel}});
        for (const auto& v : m.vertices)
            if (std::abs(v.position.x - 0.9f) < 1e-4f && std::abs(v.position.y + 0.675f) < 1e-4f) return true;
        return false;
    };
    EXPECT_TRUE(has_bottom_corner(0));
    EXPECT_FALSE(has_bottom_corner(0.1));
}

}  // namespace
