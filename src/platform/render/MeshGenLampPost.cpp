// A street lamp standing on y = 0: a pole on a plinth, an arm reaching toward +x and a lamp head
// at its end whose underside takes "lamp_color" for an emissive material.
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {

DL_MESH_GENERATOR(lamp_post) {
    ShapeParams p(params, {"color", "lamp_color"});
    const float height = p.number("height", 6, 1, 50);
    const float arm = p.number("arm_length", 1.6f, 0.2f, 20);
    const Color metal = p.color("color", {0.32f, 0.34f, 0.37f});
    const Color lamp = p.color("lamp_color", {1.0f, 0.93f, 0.75f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(metal);
    const float pole = 0.06f + 0.005f * height;
    const float plinth = std::min(0.4f, 0.08f * height);
    const std::array<Vec2, 6> outline = {Vec2{0, 0},           Vec2{pole * 2, 0},    Vec2{pole * 2, plinth},
                                         Vec2{pole, plinth * 1.3f}, Vec2{pole * 0.8f, height}, Vec2{0, height}};
    add_revolved(b, ShapeFrame::along_y(), outline, 8);

    const float bar = 0.08f;
    add_box(b, {arm * 0.5f, height - bar * 0.5f, 0}, {arm, bar, bar});
    const Vec3 head_size{0.5f, 0.16f, 0.26f};
    const Vec3 head{arm - head_size.x * 0.5f, height - head_size.y * 0.5f, 0};
    add_box(b, head, head_size);
    b.set_color(lamp);
    const float y = head.y - head_size.y * 0.5f;
    const float hx = head_size.x * 0.4f, hz = head_size.z * 0.4f;
    const std::array<Vec3, 4> glass = {Vec3{head.x - hx, y, -hz}, Vec3{head.x + hx, y, -hz}, Vec3{head.x + hx, y, hz},
                                       Vec3{head.x - hx, y, hz}};
    add_inset_panel(b, glass, Vec3::down(), 1, 0.005f);
    return b.finish(offset);
}

}  // namespace dl
