// A rear wing standing on y = 0, across x, leading edge toward +z. Styles: 0 wing on two struts
// with end plates, 1 wing with a gurney lip and no end plates, 2 two-element wing, 3 ducktail
// lip, 4 wing on one centre pylon with tall end plates.
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

using namespace dl;

namespace {

// A plane takes up twice its thickness in height, because the kick adds as much again as the
// section itself.
struct Wing {
    float span, chord, thickness;
};

// A plane whose top reaches `top`, its trailing edge kicked up for downforce.
void add_wing_plane(MeshBuilder& b, const Wing& w, float top, float z_shift) {
    // Profile points are (height, z). With a chord of 0.28, a thickness of 0.028 and a top of 0.3,
    // the lowest point is 0.244, the leading edge is at 0.258 and the trailing edge spans 0.272 to
    // 0.3.
    const float c = w.chord * 0.5f, t = w.thickness, base = top - 2 * t;
    const std::array<Vec2, 5> profile = {Vec2{base + 0.5f * t, c + z_shift}, Vec2{base + t, 0.5f * c + z_shift},
                                         Vec2{base + 2 * t, -c + z_shift}, Vec2{base + t, -c + z_shift},
                                         Vec2{base, 0.5f * c + z_shift}};
    add_prism(b, ShapeFrame::along_x(), profile, -w.span * 0.5f, w.span * 0.5f);
}

// A strut from the deck to the wing's underside, wider at its foot.
void add_strut(MeshBuilder& b, float x, float chord, float top, float thickness) {
    // The foot is 0.44 of the chord long and the top 0.24, both centred on z = 0.
    const std::array<Vec2, 4> profile = {Vec2{0, -0.22f * chord}, Vec2{0, 0.22f * chord}, Vec2{top, 0.12f * chord},
                                         Vec2{top, -0.12f * chord}};
    add_prism(b, ShapeFrame::along_x(), profile, x - thickness * 0.5f, x + thickness * 0.5f);
}

void add_end_plate(MeshBuilder& b, float x_outer, float thickness, float chord, float low, float high) {
    const std::array<Vec2, 4> profile = {Vec2{low, -0.5f * chord}, Vec2{low, 0.4f * chord}, Vec2{high, 0.5f * chord},
                                         Vec2{high, -0.5f * chord}};
    // Thickness is taken toward the centre on either side, so the plates never widen the spoiler:
    // an outer face at 0.65 gives an inner one at 0.63, and -0.65 gives -0.63.
    const float inner = x_outer - (x_outer > 0 ? thickness : -thickness);
    add_prism(b, ShapeFrame::along_x(), profile, inner, x_outer);
}

}  // namespace

DL_MESH_GENERATOR(spoiler) {
    ShapeParams p(params, {"color", "strut_color"});
    const float width = p.number("width", 1.3f, 0.1f, 10);
    const float height = p.number("height", 0.3f, 0.02f, 5);
    const float chord = p.number("chord", 0.28f, 0.02f, 5);
    const int style = p.integer("style", 0, 0, 4);
    const Color wing_color = p.color("color", {0.12f, 0.12f, 0.13f});
    const Color strut_color = p.color("strut_color", {0.08f, 0.08f, 0.09f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(wing_color);
    const float hw = width * 0.5f;
    const float plate = std::min(0.02f, 0.05f * width);
    // Capping thickness at a fifth of the height keeps the underside at 60% of the height or more,
    // so the struts always have a positive length, even with a long chord on a low wing.
    Wing wing{width, chord, std::min(0.1f * chord, 0.2f * height)};
    const float underside = height - 2 * wing.thickness;
    if (style == 3) {
        // The lip rises toward the rear edge.
        const std::array<Vec2, 4> profile = {Vec2{0, 0.5f * chord}, Vec2{0, -0.5f * chord}, Vec2{height, -0.5f * chord},
                                             Vec2{height, -0.25f * chord}};
        // The lip rests directly on the deck, so it returns before the struts are added.
        add_prism(b, ShapeFrame::along_x(), profile, -hw, hw);
        return b.finish(offset);
    }
    if (style == 2) {
        // Planes between end plates lose two plate thicknesses, so they end at the plates' inner
        // faces: 1.3 becomes 1.26.
        const Wing main{width - 2 * plate, chord * 0.7f, wing.thickness};
        const Wing flap{width - 2 * plate, chord * 0.4f, wing.thickness * 0.8f};
        // The shifts make both elements fill exactly one chord: the main one starts at 0.15 + 0.35
        // = 0.5 and the flap ends at -0.3 - 0.2 = -0.5. They overlap slightly in z, with the flap
        // higher.
        add_wing_plane(b, main, height - wing.thickness * 1.4f, 0.15f * chord);
        add_wing_plane(b, flap, height, -0.3f * chord);
        add_end_plate(b, hw, plate, chord, underside - 2 * wing.thickness, height);
        add_end_plate(b, -hw, plate, chord, underside - 2 * wing.thickness, height);
    } else if (style == 4) {
        add_wing_plane(b, {width - 2 * plate, chord, wing.thickness}, height, 0);
        add_end_plate(b, hw, plate, chord * 1.1f, 0.35f * height, height);
        add_end_plate(b, -hw, plate, chord * 1.1f, 0.35f * height, height);
    } else {
        // Style 1 lowers the plane by the height of its lip, so the lip's top, not the plane's,
        // meets the requested height.
        add_wing_plane(b, style == 0 ? Wing{width - 2 * plate, chord, wing.thickness} : wing, height - (style == 1 ? 0.3f * wing.thickness : 0), 0);
        if (style == 0) {
            add_end_plate(b, hw, plate, chord, underside - wing.thickness, height);
            add_end_plate(b, -hw, plate, chord, underside - wing.thickness, height);
        } else {
            // A gurney lip along the trailing edge.
            add_box(b, {0, height - 0.15f * wing.thickness, -0.5f * chord + 0.01f}, {width, 0.3f * wing.thickness, 0.02f});
        }
    }
    b.set_color(strut_color);
    // Half a thickness above the plane's lowest point, so the strut reaches into the rising
    // underside. For style 0 at the defaults it ends at 0.258, where the underside above its
    // middle is about 0.253.
    const float strut_top = underside + 0.5f * wing.thickness;
    if (style == 4) add_strut(b, 0, chord * 1.4f, strut_top, std::min(0.06f, 0.1f * width));
    else
        for (float side : {-1.0f, 1.0f}) add_strut(b, side * (style == 1 ? 0.4f : 0.3f) * width, chord, strut_top, std::min(0.025f, 0.05f * width));
    return b.finish(offset);
}

