// A flat arrow pointing toward +z, centred on its middle: a shaft and a head of "width".
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {

DL_MESH_GENERATOR(arrow) {
    ShapeParams p(params, {"color"});
    const float length = p.number("length", 2, 0.05f, 1000);
    const float width = p.number("width", 1, 0.05f, 1000);
    const float thickness = p.number("thickness", 0.1f, 0.005f, 100);
    const Color paint = p.color("color", {1.0f, 0.8f, 0.1f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(paint);
    const float hl = length * 0.5f, hw = width * 0.5f, ht = thickness * 0.5f;
    const float neck = hl - 0.45f * length;
    // Outlines in (x, z); the head and shaft are separate convex pieces.
    const std::array<Vec2, 3> head = {Vec2{-hw, neck}, Vec2{hw, neck}, Vec2{0, hl}};
    const std::array<Vec2, 4> shaft = {Vec2{-0.2f * width, -hl}, Vec2{0.2f * width, -hl}, Vec2{0.2f * width, neck},
                                       Vec2{-0.2f * width, neck}};
    add_prism(b, ShapeFrame::along_y(), head, -ht, ht);
    add_prism(b, ShapeFrame::along_y(), shaft, -ht, ht);
    return b.finish(offset);
}

}  // namespace dl
