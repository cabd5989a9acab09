// A box building standing on y = 0: walls with chamfered corners, a darker window band on every
// side of every floor and a roof ledge overhanging the walls. Its colour comes from a pastel
// family chosen by "seed" unless "color" is given.
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

// The order and the number of entries decide which colour a seed gets, so changing either repaints
// existing buildings.
constexpr std::array<Color, 8> kPastels = {Color{0.93f, 0.8f, 0.7f},  Color{0.76f, 0.86f, 0.93f}, Color{0.85f, 0.93f, 0.78f},
                                           Color{0.95f, 0.9f, 0.7f},  Color{0.88f, 0.78f, 0.9f},  Color{0.95f, 0.78f, 0.78f},
                                           Color{0.8f, 0.9f, 0.88f},  Color{0.9f, 0.88f, 0.84f}};

// A rectangle with its corners cut by `cut`, in the (x, z) plane.
std::array<Vec2, 8> chamfered_rect(float hx, float hz, float cut) {
    // Corners run counter-clockwise in (x, z). The cut must stay below both half sizes or the
    // outline would cross itself.
    return {Vec2{hx - cut, -hz}, Vec2{hx, -hz + cut}, Vec2{hx, hz - cut}, Vec2{hx - cut, hz},
            Vec2{-hx + cut, hz}, Vec2{-hx, hz - cut}, Vec2{-hx, -hz + cut}, Vec2{-hx + cut, -hz}};
}

}  // namespace

DL_MESH_GENERATOR(building) {
    ShapeParams p(params, {"color", "window_color", "ledge_color"});
    const float width = p.number("width", 12, 1, 1000);
    const float depth = p.number("depth", 10, 1, 1000);
    const int floors = p.integer("floors", 4, 1, 100);
    const float floor_height = p.number("floor_height", 3.2f, 1, 20);
    const int seed = p.integer("seed", 0, 0, 1 << 30);
    // Seed 11 picks entry 11 % 8 = 3. The lower bound of 0 on the seed keeps the cast from
    // wrapping. The window and ledge defaults are mixed from this colour, so a given wall colour
    // shifts them too.
    const Color wall = p.given_color("color").value_or(kPastels[static_cast<std::size_t>(seed) % kPastels.size()]);
    const Color window = p.color("window_color", lerp(wall, Color{0.12f, 0.16f, 0.24f}, 0.6f));
    const Color ledge_color = p.color("ledge_color", lerp(wall, Color::white(), 0.35f));
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(wall);
    const float total = static_cast<float>(floors) * floor_height;
    // With the defaults the building is 12.8 high, the ledge takes 0.35 and the walls stop at
    // 12.45.
    const float ledge = std::min(0.35f, 0.3f * floor_height);
    const float overhang = std::min(0.25f, 0.05f * std::min(width, depth));
    // Width and depth measure the roof ledge; the walls are set back by the overhang, here to 5.75
    // and 4.75 from the middle.
    const float hx = width * 0.5f - overhang, hz = depth * 0.5f - overhang;
    const float cut = std::min(0.4f, 0.1f * std::min(hx, hz));
    const float wall_top = total - ledge;
    const auto walls = chamfered_rect(hx, hz, cut);
    add_prism(b, ShapeFrame::along_y(), walls, 0, wall_top);

    b.set_color(window);
    // The bands float 0.02 off the walls so the two surfaces do not flicker, and stop 0.3 short of
    // the cut corners.
    const float lift = 0.02f, side_margin = cut + 0.3f;
    for (int f = 0; f < floors; ++f) {
        const float y0 = static_cast<float>(f) * floor_height + 0.3f * floor_height;
        // Normally 0.78 of the way up the floor. On low floors the ledge would cover the top band:
        // one floor of height 1 has walls to 0.7, so its band ends at 0.65 instead of 0.78.
        const float y1 = std::min(static_cast<float>(f) * floor_height + 0.78f * floor_height, wall_top - 0.05f);
        if (y1 <= y0) continue;
        for (float s : {-1.0f, 1.0f}) {
            const float x = s * (hx + lift), z = s * (hz + lift);
            const float ex = hx - side_margin, ez = hz - side_margin;
            if (ez > 0) b.add_quad({x, y0, -ez}, {x, y0, ez}, {x, y1, ez}, {x, y1, -ez}, {s, 0, 0});
            if (ex > 0) b.add_quad({-ex, y0, z}, {ex, y0, z}, {ex, y1, z}, {-ex, y1, z}, {0, 0, s});
        }
    }

    b.set_color(ledge_color);
    // The larger cut keeps the ledge from jutting out at the corners: with the defaults it stands
    // about 0.28 beyond the wall there, against 0.25 along the sides and 0.35 without the extra
    // cut.
    const auto roof = chamfered_rect(width * 0.5f, depth * 0.5f, cut + overhang * 0.4f);
    add_prism(b, ShapeFrame::along_y(), roof, wall_top, total);
    return b.finish(offset);
}

}  // namespace dl
