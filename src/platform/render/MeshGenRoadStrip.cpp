// A straight road piece along z with its surface at y = 0: asphalt, white edge lines, dashed
// lane lines (the middle one in "centre_color", yellow unless given) and optional red and white
// kerb blocks along both edges. Dashes start half a gap in, so pieces a whole number of
// dash periods long join without a seam.
#include <cmath>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {
namespace {

// A road marking just above the asphalt so it never fights with it.
void add_marking(MeshBuilder& b, float x0, float x1, float z0, float z1) {
    const float y = 0.004f;
    b.add_quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, Vec3::up());
}

}  // namespace

DL_MESH_GENERATOR(road_strip) {
    ShapeParams p(params, {"color", "line_color", "centre_color", "kerb_color", "kerb_stripe_color"});
    const float length = p.number("length", 20, 0.5f, 10000);
    const float width = p.number("width", 8, 1, 200);
    const int lanes = p.integer("lanes", 2, 1, 8);
    const float dash = p.number("dash_length", 3, 0.1f, 1000);
    const float line_width = p.number("line_width", 0.15f, 0.01f, 2);
    const bool kerbs = p.flag("kerbs", false);
    const float kerb_width = p.number("kerb_width", 0.45f, 0.05f, 5);
    const Color asphalt = p.color("color", {0.19f, 0.21f, 0.25f});
    const Color line = p.color("line_color", {0.93f, 0.93f, 0.9f});
    const Color centre = p.color("centre_color", {0.96f, 0.78f, 0.16f});
    const Color kerb = p.color("kerb_color", {0.82f, 0.1f, 0.1f});
    const Color kerb_stripe = p.color("kerb_stripe_color", {0.95f, 0.95f, 0.95f});
    const Vec3 offset = p.offset();
    const float margin = (kerbs ? kerb_width : 0) + 0.25f;
    const float inner = width - 2 * margin - line_width;
    if (inner < static_cast<float>(lanes)) p.fail("lanes", std::to_string(lanes) + " lanes of at least 1 m do not fit in width");
    p.check_all_used();

    MeshBuilder b(asphalt);
    const float hw = width * 0.5f, hl = length * 0.5f;
    add_box(b, {0, -0.05f, 0}, {width, 0.1f, length});

    b.set_color(line);
    const float edge = hw - margin;
    add_marking(b, -edge - line_width * 0.5f, -edge + line_width * 0.5f, -hl, hl);
    add_marking(b, edge - line_width * 0.5f, edge + line_width * 0.5f, -hl, hl);

    const float period = 2 * dash;
    for (int i = 1; i < lanes; ++i) {
        const float x = -edge + 2 * edge * static_cast<float>(i) / static_cast<float>(lanes);
        b.set_color(2 * i == lanes ? centre : line);
        for (float z0 = -hl + dash * 0.5f; z0 < hl; z0 += period)
            add_marking(b, x - line_width * 0.5f, x + line_width * 0.5f, z0, std::min(z0 + dash, hl));
    }

    if (kerbs) {
        const int blocks = std::max(1, static_cast<int>(std::lround(length)));
        const float block = length / static_cast<float>(blocks);
        const float kerb_height = 0.06f;
        for (int k = 0; k < blocks; ++k) {
            b.set_color(k % 2 == 0 ? kerb : kerb_stripe);
            const float z = -hl + block * (static_cast<float>(k) + 0.5f);
            for (float side : {-1.0f, 1.0f})
                add_box(b, {side * (hw - kerb_width * 0.5f), kerb_height * 0.5f, z}, {kerb_width, kerb_height, block});
        }
    }
    return b.finish(offset);
}

}  // namespace dl
