// Head and tail lamps of a car body with the same parameters: small blocks standing just proud
// of the nose and tail faces, for an emissive material.
#include "vehicle/MeshGenCarShape.h"
#include "render/MeshGenShapes.h"

using namespace dl;

DL_MESH_GENERATOR(car_lamps) {
    ShapeParams p(params, {"color", "tail_color"});
    const CarShapeParams c = ReadCarShape(p);
    const Color head = p.color("color", {1.0f, 0.96f, 0.85f});
    const Color tail = p.color("tail_color", {0.95f, 0.08f, 0.06f});
    const Vec3 offset = p.offset();
    p.check_all_used();

    const CarShape s = MakeCarShape(c);
    MeshBuilder b(head);
    const float lamp_width = 0.22f * c.width;
    const float depth = 0.05f, proud = 0.015f;
    const float x = c.width * 0.5f - 0.08f * c.width - lamp_width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        b.set_color(head);
        add_box(b, {side * x, (s.nose_lamp_low + s.nose_lamp_high) * 0.5f, s.nose_z + proud - depth * 0.5f},
                {lamp_width, s.nose_lamp_high - s.nose_lamp_low, depth});
        b.set_color(tail);
        add_box(b, {side * x, (s.tail_lamp_low + s.tail_lamp_high) * 0.5f, s.tail_z - proud + depth * 0.5f},
                {lamp_width, s.tail_lamp_high - s.tail_lamp_low, depth});
    }
    return b.finish(offset);
}

