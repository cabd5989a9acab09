// The glass of a car body with the same parameters: windscreen, rear window and side windows as
// panels just proud of the cabin (an open car: the windscreen alone), for a transparent tinted
// material.
#include "vehicle/MeshGenCarShape.h"
#include "render/MeshGenShapes.h"

using namespace dl;

DL_MESH_GENERATOR(car_glass) {
    ShapeParams p(params, {"color"});
    const CarShapeParams c = ReadCarShape(p);
    const Color tint = p.color("color", {0.1f, 0.14f, 0.18f, 0.55f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    const CarShape s = MakeCarShape(c);
    MeshBuilder b(tint);
    const auto& f = s.cabin_foot;
    const auto& r = s.cabin_roof;
    Vec3 inside;
    for (int i = 0; i < 4; ++i) inside += (f[i] + r[i]) * 0.125f;
    const float lift = 0.01f;
    // Foot corners i, i + 1 and their roof corners make one cabin side; an open car has only its
    // windscreen, the side from front-right to front-left.
    for (int i = s.roof ? 0 : 2; i < (s.roof ? 4 : 3); ++i) {
        const int j = (i + 1) % 4;
        const std::array<Vec3, 4> side = {f[i], f[j], r[j], r[i]};
        Vec3 middle = (f[i] + f[j] + r[i] + r[j]) * 0.25f;
        add_inset_panel(b, side, middle - inside, 0.82f, lift);
    }
    return b.finish(offset);
}

