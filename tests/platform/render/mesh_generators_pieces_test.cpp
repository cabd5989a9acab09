// The solid pieces generators are assembled from: each is closed and every face looks out of it,
// whichever way its outline was given.
#include <array>
#include <functional>

#include "mesh_generators_checks.h"
#include "render/MeshGenShapes.h"

#include "kit/Cases.h"

namespace {

using meshgen_test::crossings;

// The case's name comes first in the braces, through the base, then the function that adds one
// piece to an empty builder, then the volume worked out by hand.
struct PieceCase : dl::test::Named {
    std::function<void(dl::MeshBuilder&)> build;
    double volume;  // expected enclosed volume; 0 when only its sign is checked
};

class Pieces : public testing::TestWithParam<PieceCase> {};

// The signed volume settles the winding as a whole: a closed mesh wound inside out gives the same
// number with a minus sign, so it fails even where just the sign is checked. The ray probes then
// find single faces turned the wrong way.
TEST_P(Pieces, AreClosedWithEveryFaceLookingOut) {
    dl::MeshBuilder b(dl::Color::white());
    GetParam().build(b);
    const dl::Mesh m = b.finish(dl::Vec3::zero());
    meshgen_test::expect_well_formed(m);
    const double volume = meshgen_test::signed_volume(m);
    // The tolerance is relative, a thousandth of the volume, so the box of 24 may be off by 0.024.
    if (GetParam().volume > 0) EXPECT_NEAR(volume, GetParam().volume, 1e-3 * GetParam().volume);
    else EXPECT_GT(volume, 0);
    // Just in front of a face is outside (an even number of crossings on a ray), just behind it
    // inside; the ray leaves at an odd slant so it meets no edge.
    const dl::Vec3 ray = dl::Vec3{0.3137f, 0.7719f, 0.5531f}.normalized();
    // Bad probes are counted and reported as one number; a triangle can add two, one for each
    // side.
    int wrong = 0;
    for (const auto& t : meshgen_test::triangles(m)) {
        const float eps = 1e-3f;
        // The probe starts 0.001 off the triangle's middle, far less than these pieces are thick,
        // so the one behind the face does not come out on the far side.
        if (crossings(m, t.middle() + t.normal * eps, ray) % 2 != 0) ++wrong;
        if (crossings(m, t.middle() - t.normal * eps, ray) % 2 != 1) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

constexpr float kPi = dl::kPi;

// The sizes of a box are full lengths, not halves: 2 * 3 * 4 = 24. Turning the second box must
// leave its 1 * 2 * 3 = 6 as it was.
INSTANTIATE_TEST_SUITE_P(Table, Pieces, testing::Values(
    PieceCase{"Box", [](dl::MeshBuilder& b) { dl::add_box(b, {1, 2, 3}, {2, 3, 4}); }, 24},
    PieceCase{"TurnedBox", [](dl::MeshBuilder& b) { dl::add_box(b, {0, 1, 0}, {1, 2, 3}, dl::quat_from_euler(20, 35, 50)); }, 6},
    PieceCase{"PrismCounterClockwise",
              [](dl::MeshBuilder& b) {
                  // A right triangle with legs of 2 has area 2, and from 0 to 3 along the axis
                  // that makes 6.
                  const std::array<dl::Vec2, 3> tri = {dl::Vec2{0, 0}, dl::Vec2{2, 0}, dl::Vec2{0, 2}};
                  dl::add_prism(b, dl::ShapeFrame::along_y(), tri, 0, 3);
              },
              6},
    PieceCase{"PrismClockwiseBackwards",
              [](dl::MeshBuilder& b) {
                  // The same triangle with its points in the opposite order and its ends swapped,
                  // 3 to 0. Both reversals have to be put right separately for the volume to come
                  // out as +6.
                  const std::array<dl::Vec2, 3> tri = {dl::Vec2{0, 0}, dl::Vec2{0, 2}, dl::Vec2{2, 0}};
                  dl::add_prism(b, dl::ShapeFrame::along_x(), tri, 3, 0);
              },
              6},
    PieceCase{"RevolvedCylinderAboutZ",
              [](dl::MeshBuilder& b) {
                  // Outline points are distance from the axis, then position along it. Two of them
                  // lie on the axis, where turning the outline gives a single point and not a
                  // ring.
                  const std::array<dl::Vec2, 4> outline = {dl::Vec2{0, 0}, dl::Vec2{1, 0}, dl::Vec2{1, 2}, dl::Vec2{0, 2}};
                  dl::add_revolved(b, dl::ShapeFrame::along_z(), outline, 4);
              },
              4},  // a square of side sqrt 2, 2 long
    PieceCase{"RevolvedConeReversedOutline",
              [](dl::MeshBuilder& b) {
                  // Runs from the tip to the rim to the middle of the base, the opposite sense to
                  // the cylinder's outline above.
                  const std::array<dl::Vec2, 3> outline = {dl::Vec2{0, 3}, dl::Vec2{1, 0}, dl::Vec2{0, 0}};
                  dl::add_revolved(b, dl::ShapeFrame::along_y({2, 0, 0}), outline, 8);
              },
              // an octagon of circumradius 1 (area 2 sqrt 2) times 3, over 3
              2 * std::sqrt(2.0)},
    PieceCase{"RevolvedTube",
              [](dl::MeshBuilder& b) {
                  // A hexagon of radius 0.5 whose middle is 2 from the axis. Its nearest point is
                  // still 1.5 away, so the solid is a ring with a hole and has no points on the
                  // axis.
                  std::vector<dl::Vec2> tube;
                  // Stops at 300 degrees: the outline closes by itself, so the first point is not
                  // repeated.
                  for (int i = 0; i < 6; ++i)
                      tube.push_back({2 + 0.5f * std::cos(2 * kPi * i / 6), 0.5f * std::sin(2 * kPi * i / 6)});
                  dl::add_revolved(b, dl::ShapeFrame::along_x(), tube, 12);
              },
              0},
    PieceCase{"LoftFrustum",
              [](dl::MeshBuilder& b) {
                  // A 2 by 2 square narrowing to 1 by 1 over a height of 1: (4 + 1 + sqrt(4 * 1))
                  // / 3 = 7/3.
                  const std::vector<std::vector<dl::Vec3>> rings = {{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                                    {{-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}}};
                  dl::add_loft(b, rings, true, true);
              },
              7.0 / 3.0},
    PieceCase{"LoftWithTwistedSides",
              [](dl::MeshBuilder& b) {
                  // The upper ring is a diamond with its corners over the middles of the lower
                  // square's sides. The four side faces are therefore not flat, and the volume
                  // depends on which diagonal splits them, so just the sign is checked.
                  const std::vector<std::vector<dl::Vec3>> rings = {{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                                    {{0, 1, -1}, {1, 1, 0}, {0, 1, 1}, {-1, 1, 0}}};
                  dl::add_loft(b, rings, true, true);
              },
              0}), dl::test::case_name);

// A margin of 0.5 on a 2 by 2 face leaves 0.5 to 1.5 in x and y, and the lift of 0.01 along the
// normal moves the panel from z = 1 to 1.01. Equal z in both bounds shows that it is flat.
TEST(InsetPanel, LiesInFrontOfItsFaceAndLooksTheSameWay) {
    dl::MeshBuilder b(dl::Color::white());
    const std::array<dl::Vec3, 4> face = {dl::Vec3{0, 0, 1}, dl::Vec3{2, 0, 1}, dl::Vec3{2, 2, 1}, dl::Vec3{0, 2, 1}};
    dl::add_inset_panel(b, face, dl::Vec3::forward(), 0.5f, 0.01f);
    const dl::Mesh m = b.finish(dl::Vec3::zero());
    meshgen_test::expect_well_formed(m);
    EXPECT_EQ(m.bounds_min, (dl::Vec3{0.5f, 0.5f, 1.01f}));
    EXPECT_EQ(m.bounds_max, (dl::Vec3{1.5f, 1.5f, 1.01f}));
    for (const auto& v : m.vertices) EXPECT_EQ(v.normal, dl::Vec3::forward());
}

}  // namespace
