// A bonnet add-on standing on y = 0, nose toward +z. Styles: 0 single scoop, 1 twin scoops,
// 2 louvred vents, 3 flat-topped bulge, 4 tall shaker intake. Openings take "intake_color".
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

using namespace dl;

namespace {

// A wedge rising toward its open front: x from x0 to x1, z from -l to +l.
void add_scoop(MeshBuilder& b, Color body, Color intake, float x0, float x1, float l, float h) {
    // Set on each call, because a previous scoop leaves the builder on the intake colour.
    b.set_color(body);
    // Profile points are (height, z). The top is flat from 0.3 * l to the front and slopes down to
    // nothing at the rear: with l = 0.35 the flat part runs from 0.105 to 0.35.
    const std::array<Vec2, 4> profile = {Vec2{0, -l}, Vec2{0, l}, Vec2{h, l}, Vec2{h, 0.3f * l}};
    add_prism(b, ShapeFrame::along_x(), profile, x0, x1);
    b.set_color(intake);
    const std::array<Vec3, 4> mouth = {Vec3{x0, 0, l}, Vec3{x1, 0, l}, Vec3{x1, h, l}, Vec3{x0, h, l}};
    // The last argument lifts the panel 0.004 off the front face; lying in the same plane, the two
    // would flicker.
    add_inset_panel(b, mouth, Vec3::forward(), 0.75f, 0.004f);
}

}  // namespace

DL_MESH_GENERATOR(hood_scoop) {
    ShapeParams p(params, {"color", "intake_color"});
    const float length = p.number("length", 0.7f, 0.05f, 10);
    const float width = p.number("width", 0.55f, 0.05f, 10);
    const float height = p.number("height", 0.12f, 0.01f, 5);
    const int style = p.integer("style", 0, 0, 4);
    const Color body = p.color("color", {0.55f, 0.07f, 0.06f});
    const Color intake = p.color("intake_color", {0.03f, 0.03f, 0.035f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(body);
    const float hl = length * 0.5f, hw = width * 0.5f;
    switch (style) {
    case 0: add_scoop(b, body, intake, -hw, hw, hl, height); break;
    case 1:
        // The inner edges leave a fifth of the width open between the scoops: at 0.55 wide, each
        // is 0.22 and the gap is 0.11.
        add_scoop(b, body, intake, -hw, -0.1f * width, hl, height);
        add_scoop(b, body, intake, 0.1f * width, hw, hl, height);
        break;
    case 2: {
        const float plate = 0.25f * height;
        add_box(b, {0, plate * 0.5f, 0}, {width, plate, length});
        // Slats face forward, each a wedge with a dark slot on its open face.
        const int slats = 4;
        const float pitch = length / static_cast<float>(slats);
        for (int i = 0; i < slats; ++i) {
            // Each wedge fills 80% of its pitch, and the rest keeps its open face clear of the
            // next one. At a length of 0.7 the pitch is 0.175, so the first runs from -0.35 to
            // -0.21 and the second starts at -0.175.
            const float z0 = -hl + pitch * static_cast<float>(i), z1 = z0 + 0.8f * pitch;
            b.set_color(body);
            const std::array<Vec2, 3> wedge = {Vec2{plate, z0}, Vec2{plate, z1}, Vec2{height, z1}};
            add_prism(b, ShapeFrame::along_x(), wedge, -0.8f * hw, 0.8f * hw);
            b.set_color(intake);
            const std::array<Vec3, 4> slot = {Vec3{-0.8f * hw, plate, z1}, Vec3{0.8f * hw, plate, z1}, Vec3{0.8f * hw, height, z1},
                                              Vec3{-0.8f * hw, height, z1}};
            add_inset_panel(b, slot, Vec3::forward(), 0.8f, 0.003f);
        }
        break;
    }
    case 3: {
        // Both rings list their corners in the same order so the sides join without twisting. The
        // top reaches 0.8 of the way forward but only 0.75 back, which makes the front slope
        // slightly steeper.
        const std::vector<std::vector<Vec3>> rings = {
            {{-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}},
            {{-0.7f * hw, height, -0.75f * hl}, {0.7f * hw, height, -0.75f * hl}, {0.7f * hw, height, 0.8f * hl}, {-0.7f * hw, height, 0.8f * hl}}};
        add_loft(b, rings, true, true);
        break;
    }
    default: {
        const float base = 0.3f * height;
        add_box(b, {0, base * 0.5f, 0}, {width, base, length});
        add_box(b, {0, (base + height) * 0.5f, 0.1f * length}, {0.6f * width, height - base, 0.5f * length});
        b.set_color(intake);
        // These must follow the upper box: its centre at 0.1 plus half its 0.5 depth puts the
        // front at 0.35 of length, and half of its 0.6 width is 0.3. Changing the box alone would
        // leave the mouth floating or buried.
        const float zf = 0.35f * length, x = 0.3f * width;
        const std::array<Vec3, 4> mouth = {Vec3{-x, base, zf}, Vec3{x, base, zf}, Vec3{x, height, zf}, Vec3{-x, height, zf}};
        add_inset_panel(b, mouth, Vec3::forward(), 0.75f, 0.004f);
        break;
    }
    }
    return b.finish(offset);
}

