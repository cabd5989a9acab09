// A thin glowing bar along z for an emissive material, centred on its middle; its height is
// half its width so it reads as a strip under the car.
#include "render/MeshGenParams.h"
#include "render/MeshGenShapes.h"

using namespace dl;

DL_MESH_GENERATOR(neon_strip) {
    ShapeParams p(params, {"color"});
    const float length = p.number("length", 1.0f, 0.01f, 50);
    const float width = p.number("width", 0.04f, 0.002f, 5);
    const Color glow = p.color("color", {0.1f, 0.9f, 1.0f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    MeshBuilder b(glow);
    add_box(b, Vec3::zero(), {width, width * 0.5f, length});
    return b.finish(offset);
}

