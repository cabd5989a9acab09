// A ring standing upright around the z axis for cars to drive through, centred on its middle:
// a tube of eight sides bent round "radius".
#include <cmath>
#include <vector>

#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

namespace dl {

DL_MESH_GENERATOR(checkpoint_ring) {
    ShapeParams p(params, {"color"});
    const float radius = p.number("radius", 4, 0.1f, 1000);
    const float thickness = p.number("thickness", 0.3f, 0.01f, 100);
    if (thickness >= radius) p.fail("thickness", "must be less than radius");
    const int segments = p.integer("segments", 32, 8, 256);
    const Color glow = p.color("color", {1.0f, 0.75f, 0.1f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(glow);
    std::vector<Vec2> tube;
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        tube.push_back({radius + 0.5f * thickness * std::cos(a), 0.5f * thickness * std::sin(a)});
    }
    add_revolved(b, ShapeFrame::along_z(), tube, segments);
    return b.finish(offset);
}

}  // namespace dl
