#pragma once
// The shape shared by the car body, its glass and its lamps, so the three line up. The car is
// centred on the middle of its bounds, nose toward +z.
#include <array>
#include <vector>

#include "render/MeshGenParams.h"

struct CarShapeParams {
    float length, width, height;
    float cabin_length, cabin_height, cabin_offset;
    int nose_shape;  // 0 sloped, 1 blunt, 2 wedge
    int tail_shape;  // 0 hatch, 1 notch, 2 fastback, 3 open bed (a pickup's load bed behind the cabin)
    float bevel;     // chamfer on the lower body's bottom edges
    int cabin_style; // 0 closed, 1 open top (a roadster: windscreen and roll hoops, no roof)
};

// Reads and checks the car shape parameters every car generator takes.
CarShapeParams ReadCarShape(dl::ShapeParams& p);

struct CarShape {
    // Cross-sections of the lower body from the tail to the nose.
    std::vector<std::vector<dl::Vec3>> body_rings;
    // Solid blocks added to the body: a load bed's floor, walls and tailgate, an open car's hoops.
    struct Block {
        dl::Vec3 centre, size;
    };
    std::vector<Block> blocks;
    bool roof = true;  // the cabin is closed; an open car keeps only its windscreen
    // Corners rear-left, rear-right, front-right, front-left at the cabin's foot and at its roof.
    std::array<dl::Vec3, 4> cabin_foot, cabin_roof;
    // The flat end faces' z and the height range lamps may use on them.
    float nose_z, tail_z;
    float nose_lamp_low, nose_lamp_high;
    float tail_lamp_low, tail_lamp_high;
};

CarShape MakeCarShape(const CarShapeParams& c);
