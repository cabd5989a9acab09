// A road barrier standing on y = 0 across x: a board with diagonal red and white stripes on two
// legs with feet.
#include <array>
#include <cmath>
#include <vector>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

// The part of a convex polygon inside the rectangle lo..hi.
std::vector<Vec2> clip_to_rect(std::vector<Vec2> poly, Vec2 lo, Vec2 hi) {
    // Keeps the part of poly on one side of a line and replaces poly with it, so the four calls
    // below narrow it in turn. A polygon that is wholly outside becomes empty and passes through
    // the later steps unchanged.
    auto clip = [&](auto inside, auto cut) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], c = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(c)) out.push_back(cut(a, c));
        }
        poly = std::move(out);
    };
    // Called only for an edge whose ends lie on opposite sides of the line, so the divisor is not
    // zero.
    auto at_x = [](float x) { return [x](Vec2 a, Vec2 c) { return a + (c - a) * ((x - a.x) / (c.x - a.x)); }; };
    auto at_y = [](float y) { return [y](Vec2 a, Vec2 c) { return a + (c - a) * ((y - a.y) / (c.y - a.y)); }; };
    clip([&](Vec2 v) { return v.x >= lo.x; }, at_x(lo.x));
    clip([&](Vec2 v) { return v.x <= hi.x; }, at_x(hi.x));
    clip([&](Vec2 v) { return v.y >= lo.y; }, at_y(lo.y));
    clip([&](Vec2 v) { return v.y <= hi.y; }, at_y(hi.y));
    // Cuts through a corner leave repeated or in-line points, which would fan into slivers.
    std::vector<Vec2> clean;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        // Compares against the last point kept, not the last one seen, so a run of repeated points
        // collapses to one.
        const Vec2 prev = clean.empty() ? poly.back() : clean.back(), at = poly[i], next = poly[(i + 1) % poly.size()];
        const Vec2 d0 = at - prev, d1 = next - at;
        if (std::abs(d0.x * d1.y - d0.y * d1.x) > 1e-8f) clean.push_back(at);
    }
    return clean;
}

}  // namespace

DL_MESH_GENERATOR(barrier) {
    ShapeParams p(params, {"color", "stripe_color"});
    const float length = p.number("length", 3, 0.2f, 100);
    const float height = p.number("height", 1, 0.1f, 20);
    const Color red = p.color("color", {0.85f, 0.12f, 0.1f});
    const Color white = p.color("stripe_color", {0.95f, 0.95f, 0.93f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(white);
    const float hl = length * 0.5f;
    // The board fills the top 45 percent of the height and the legs end at its lower edge.
    const float board_low = 0.55f * height, board_high = height;
    const float thick = std::min(0.08f, 0.2f * length);
    // The caps scale with length so that short barriers keep their proportions: a foot's outer
    // edge is at most 0.36 + 0.07 = 0.43 of the length from the middle, inside the board's end.
    const float leg = std::min(0.08f, 0.1f * length), foot = 0.06f * height;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.36f * length;
        add_box(b, {x, board_low * 0.5f, 0}, {leg, board_low, leg});
        add_box(b, {x, foot * 0.5f, 0}, {leg * 1.4f, foot, 0.6f * height});
    }

    // Board edges in red; each broad face cut into 45 degree stripes.
    b.set_color(red);
    const float t = thick * 0.5f;
    b.add_quad({-hl, board_high, -t}, {hl, board_high, -t}, {hl, board_high, t}, {-hl, board_high, t}, Vec3::up());
    b.add_quad({-hl, board_low, -t}, {hl, board_low, -t}, {hl, board_low, t}, {-hl, board_low, t}, Vec3::down());
    for (float s : {-1.0f, 1.0f})
        b.add_quad({s * hl, board_low, -t}, {s * hl, board_high, -t}, {s * hl, board_high, t}, {s * hl, board_low, t}, {s, 0, 0});
    // A band leans sideways by as much as it rises, which is what makes it 45 degrees.
    const float rise = board_high - board_low;
    const float stripe = 0.9f * rise;
    // Bands must cover length + rise, as the first starts one rise left of the board. With the
    // defaults that is 3.45 / 0.405, rounded up to 9, plus a spare: 10 bands.
    const int count = static_cast<int>(std::ceil((length + rise) / stripe)) + 1;
    for (int k = 0; k < count; ++k) {
        const float x0 = -hl - rise + stripe * static_cast<float>(k);
        std::vector<Vec2> band = {{x0, board_low}, {x0 + stripe, board_low}, {x0 + stripe + rise, board_high}, {x0 + rise, board_high}};
        const auto piece = clip_to_rect(std::move(band), {-hl, board_low}, {hl, board_high});
        // The spare band falls past the right end and clips away to nothing.
        if (piece.size() < 3) continue;
        // The colour follows the band number, so neighbours alternate on both faces.
        b.set_color(k % 2 == 0 ? red : white);
        for (float s : {-1.0f, 1.0f}) {
            std::vector<Vec3> face;
            // Both faces use the same points in the same order; only the side and the normal
            // differ.
            for (Vec2 v : piece) face.push_back({v.x, v.y, s * t});
            b.add_face(face, {0, 0, s});
        }
    }
    return b.finish(offset);
}

}  // namespace dl
