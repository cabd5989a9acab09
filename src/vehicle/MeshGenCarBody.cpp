// A low-poly car body: a lower body with a chamfered underside and shaped nose and tail, and a
// cabin on its deck (or, on an open car, hoops behind the seats); a pickup adds its load bed.
// 38 to 94 triangles.
#include "vehicle/MeshGenCarShape.h"
#include "render/MeshGenShapes.h"

using namespace dl;

DL_MESH_GENERATOR(car_body) {
    ShapeParams p(params, {"color"});
    const CarShapeParams c = ReadCarShape(p);
    const Color paint = p.color("color", {0.55f, 0.07f, 0.06f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    const CarShape s = MakeCarShape(c);
    MeshBuilder b(paint);
    add_loft(b, s.body_rings, true, true);
    if (s.roof) {
        // The cabin's foot sits on the deck and is never seen.
        const std::vector<std::vector<Vec3>> cabin = {{s.cabin_foot.begin(), s.cabin_foot.end()},
                                                      {s.cabin_roof.begin(), s.cabin_roof.end()}};
        add_loft(b, cabin, false, true);
    }
    for (const CarShape::Block& block : s.blocks) add_box(b, block.centre, block.size);
    return b.finish(offset);
}

