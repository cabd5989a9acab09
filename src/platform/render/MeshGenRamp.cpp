// A wedge ramp standing on y = 0, rising toward +z to "height" at its far end.
#include <array>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {

DL_MESH_GENERATOR(ramp) {
    ShapeParams p(params, {"color"});
    const float length = p.number("length", 6, 0.1f, 1000);
    const float width = p.number("width", 4, 0.1f, 1000);
    const float height = p.number("height", 1.2f, 0.01f, 500);
    const Color concrete = p.color("color", {0.62f, 0.62f, 0.6f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(concrete);
    const float hl = length * 0.5f;
    // Outline in (y, z).
    const std::array<Vec2, 3> wedge = {Vec2{0, -hl}, Vec2{0, hl}, Vec2{height, hl}};
    add_prism(b, ShapeFrame::along_x(), wedge, -width * 0.5f, width * 0.5f);
    return b.finish(offset);
}

}  // namespace dl
