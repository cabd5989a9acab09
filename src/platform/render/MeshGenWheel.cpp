// A wheel rolling about its x axis: a dark tyre with a chamfered tread and a coloured rim whose
// shape depends on "rim_style" (0 five spokes, 1 dish, 2 star, 3 multi-spoke, 4 three wide
// spokes). Centred on its hub.
#include <array>
#include <cmath>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

struct SpokeSet {
    int count;
    float hub_half_width;  // half the spoke's width at the hub, in rim radii
    float lip_half_width;  // and where it meets the rim lip
};

// A spoke from the hub to the lip at angle `turn` in the wheel's plane, `thickness` across x.
void add_spoke(MeshBuilder& b, float rim_radius, const SpokeSet& s, float turn, float thickness) {
    const float c = std::cos(turn), n = std::sin(turn);
    auto rotated = [&](float along, float across) { return Vec2{along * c - across * n, along * n + across * c}; };
    const float r0 = 0.14f * rim_radius, r1 = 0.86f * rim_radius;
    const std::array<Vec2, 4> outline = {rotated(r0, -s.hub_half_width * rim_radius), rotated(r1, -s.lip_half_width * rim_radius),
                                         rotated(r1, s.lip_half_width * rim_radius), rotated(r0, s.hub_half_width * rim_radius)};
    add_prism(b, ShapeFrame::along_x(), outline, -thickness * 0.5f, thickness * 0.5f);
}

// A solid disc about x of the given radius and thickness.
void add_disc(MeshBuilder& b, float radius, float thickness, int segments) {
    const float h = thickness * 0.5f;
    const std::array<Vec2, 4> outline = {Vec2{0, -h}, Vec2{radius, -h}, Vec2{radius, h}, Vec2{0, h}};
    add_revolved(b, ShapeFrame::along_x(), outline, segments);
}

}  // namespace

DL_MESH_GENERATOR(wheel) {
    ShapeParams p(params, {"color", "tyre_color"});
    const float radius = p.number("radius", 0.34f, 0.05f, 10);
    const float width = p.number("width", 0.24f, 0.02f, 10);
    const float rim_radius = p.number("rim_radius", radius * 0.66f, 0.02f, 10);
    if (rim_radius >= radius * 0.95f) p.fail("rim_radius", "must be less than 95% of radius");
    const int style = p.integer("rim_style", 0, 0, 4);
    const int segments = p.integer("segments", 16, 6, 64);
    const Color rim = p.color("color", {0.78f, 0.79f, 0.82f});
    const Color tyre = p.color("tyre_color", {0.07f, 0.07f, 0.08f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(tyre);
    const float w = width * 0.5f;
    const float chamfer = std::min(0.25f * (radius - rim_radius), 0.4f * w);
    const std::array<Vec2, 6> tyre_outline = {Vec2{rim_radius, -w},         Vec2{radius - chamfer, -w},
                                              Vec2{radius, -w + chamfer},   Vec2{radius, w - chamfer},
                                              Vec2{radius - chamfer, w},    Vec2{rim_radius, w}};
    add_revolved(b, ShapeFrame::along_x(), tyre_outline, segments);

    // The barrel behind the spokes is shadowed, so the spokes read against it.
    b.set_color(lerp(rim, tyre, 0.75f));
    add_disc(b, 0.86f * rim_radius, 0.12f * width, segments);

    b.set_color(rim);
    const float lip_inner = 0.84f * rim_radius;
    const std::array<Vec2, 4> lip = {Vec2{lip_inner, -0.42f * width}, Vec2{rim_radius, -0.42f * width},
                                     Vec2{rim_radius, 0.42f * width}, Vec2{lip_inner, 0.42f * width}};
    add_revolved(b, ShapeFrame::along_x(), lip, segments);

    if (style == 1) {
        add_disc(b, 0.85f * rim_radius, 0.36f * width, segments);
        add_disc(b, 0.3f * rim_radius, 0.7f * width, segments);
        for (int i = 0; i < 5; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 5;
            const float r = 0.5f * rim_radius;
            add_box(b, {0, r * std::cos(a), r * std::sin(a)}, {0.56f * width, 0.1f * rim_radius, 0.1f * rim_radius});
        }
    } else {
        static constexpr std::array<SpokeSet, 5> kSpokes = {SpokeSet{5, 0.11f, 0.09f}, SpokeSet{0, 0, 0}, SpokeSet{5, 0.2f, 0.035f},
                                                            SpokeSet{10, 0.045f, 0.045f}, SpokeSet{3, 0.26f, 0.16f}};
        const SpokeSet& set = kSpokes[static_cast<std::size_t>(style)];
        for (int i = 0; i < set.count; ++i)
            add_spoke(b, rim_radius, set, 2 * kPi * static_cast<float>(i) / static_cast<float>(set.count), 0.6f * width);
        add_disc(b, 0.2f * rim_radius, 0.76f * width, segments);
    }
    return b.finish(offset);
}

}  // namespace dl
