// A roof add-on standing on y = 0, nose toward +z. Styles: 0 cargo box, 1 rack of rails and
// cross bars, 2 light bar (lamps take "lamp_color"), 3 roof scoop, 4 fin.
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

using namespace dl;

DL_MESH_GENERATOR(roof_piece) {
    ShapeParams p(params, {"color", "lamp_color"});
    const float width = p.number("width", 1.0f, 0.05f, 10);
    const float length = p.number("length", 1.3f, 0.05f, 10);
    const float height = p.number("height", 0.25f, 0.01f, 5);
    const int style = p.integer("style", 0, 0, 4);
    const Color body = p.color("color", {0.14f, 0.14f, 0.15f});
    const Color lamp = p.color("lamp_color", {1.0f, 0.92f, 0.65f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(body);
    const float hw = width * 0.5f, hl = length * 0.5f, h = height;
    // Gives every ring the same corner order, rear-left round to front-left, so that stacked rings
    // join corner to corner.
    auto rect = [](float x, float y, float z) { return std::vector<Vec3>{{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}}; };
    switch (style) {
    case 0: {
        // Chamfered all round so the box catches the light.
        const float c = std::min({0.06f, 0.2f * h, 0.1f * width});
        // Limiting the chamfer to a fifth of the height keeps the four rings in rising order. At
        // the defaults it is 0.05, so they lie at 0, 0.05, 0.2 and 0.25.
        const std::vector<std::vector<Vec3>> rings = {rect(hw - c, 0, hl - c), rect(hw, c, hl), rect(hw, h - c, hl),
                                                      rect(hw - c, h, hl - c)};
        add_loft(b, rings, true, true);
        break;
    }
    case 1: {
        const float bar = std::min(0.04f, 0.3f * h);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw - bar * 0.5f);
            add_box(b, {x, h - bar * 0.5f, 0}, {bar, bar, length});
            // Each foot is two bars long and centred one bar in from the end, so its outer face is
            // flush with the rail's end. It stops at the rail's underside.
            for (float end : {-1.0f, 1.0f}) add_box(b, {x, (h - bar) * 0.5f, end * (hl - bar)}, {bar, h - bar, bar * 2});
        }
        for (int i = 0; i < 4; ++i) {
            const float z = -hl + length * (static_cast<float>(i) + 0.5f) / 4;
            // The cross bars sit one bar lower than the rails and span the gap between them: by
            // default they fill 0.17 to 0.21, with the rails above from 0.21 to 0.25.
            add_box(b, {0, h - bar * 1.5f, z}, {width - 2 * bar, bar, bar});
        }
        break;
    }
    case 2: {
        const float depth = std::min(0.18f, length);
        const float bar_low = 0.35f * h;
        add_box(b, {0, (bar_low + h) * 0.5f, 0}, {width, h - bar_low, depth});
        for (float side : {-1.0f, 1.0f}) add_box(b, {side * 0.35f * width, bar_low * 0.5f, 0}, {0.05f * width, bar_low, 0.5f * depth});
        // The colour changes only after the housing and feet are added, since it applies to
        // whatever follows.
        b.set_color(lamp);
        for (int i = 0; i < 4; ++i) {
            // Each lamp is centred in a quarter of the width and takes 0.2 of it, leaving gaps of
            // 0.05. At a width of 1 the centres are -0.375, -0.125, 0.125 and 0.375.
            const float x = -hw + width * (static_cast<float>(i) + 0.5f) / 4;
            const std::array<Vec3, 4> face = {Vec3{x - 0.1f * width, bar_low, depth * 0.5f}, Vec3{x + 0.1f * width, bar_low, depth * 0.5f},
                                              Vec3{x + 0.1f * width, h, depth * 0.5f}, Vec3{x - 0.1f * width, h, depth * 0.5f}};
            add_inset_panel(b, face, Vec3::forward(), 0.8f, 0.004f);
        }
        break;
    }
    case 3: {
        const std::array<Vec2, 4> profile = {Vec2{0, -hl}, Vec2{0, hl}, Vec2{h, hl}, Vec2{h, 0.2f * hl}};
        add_prism(b, ShapeFrame::along_x(), profile, -0.35f * hw, 0.35f * hw);
        b.set_color({0.03f, 0.03f, 0.035f});  // the intake's dark mouth
        // Repeats the prism's half width and front edge, so the mouth has to change along with
        // them.
        const std::array<Vec3, 4> mouth = {Vec3{-0.35f * hw, 0, hl}, Vec3{0.35f * hw, 0, hl}, Vec3{0.35f * hw, h, hl}, Vec3{-0.35f * hw, h, hl}};
        add_inset_panel(b, mouth, Vec3::forward(), 0.75f, 0.004f);
        break;
    }
    default: {
        // Points are (height, z): the rear edge is upright and the front leans back. With hl =
        // 0.65 the foot runs from 0.325 to -0.325, but the top only from -0.195 to -0.325.
        const std::array<Vec2, 4> profile = {Vec2{0, 0.5f * hl}, Vec2{0, -0.5f * hl}, Vec2{h, -0.5f * hl}, Vec2{h, -0.3f * hl}};
        // This is half the fin's thickness, as the prism runs from -t to t.
        const float t = std::min(0.03f, 0.1f * width);
        add_prism(b, ShapeFrame::along_x(), profile, -t, t);
        break;
    }
    }
    return b.finish(offset);
}

