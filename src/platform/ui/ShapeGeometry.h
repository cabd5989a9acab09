#pragma once
// Generated shapes for images (no picture files): triangles in a rect's local frame (reference
// units, origin top left, y down), and the fill-amount clip applied to them.
#include <vector>

#include "core/FieldList.h"
#include "math/Math.h"

namespace dl {

enum class ImageShape { rectangle, rounded_rectangle, circle, ring, arrow_left, arrow_right, arrow_up, arrow_down };
enum class FillMethod { horizontal, vertical, radial };

struct ShapeParams {
    ImageShape shape = ImageShape::rectangle;
    Vec2 size;
    float corner_radius = 12;    // rounded rectangle
    float ring_thickness = 0.2f; // ring, as a share of the radius
};

// Appends the shape's triangles (three points each).
void append_shape(const ShapeParams& p, std::vector<Vec2>& out);
// A padlock icon centred in the rect, `extent` units tall: body and shackle.
void append_padlock(Vec2 size, float extent, std::vector<Vec2>& out);

struct FillParams {
    FillMethod method = FillMethod::horizontal;
    float amount = 1;  // 0..1
    // horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
    // radial: the start angle 0 top, 1 right, 2 bottom, 3 left.
    int origin = 0;
    bool clockwise = true;  // radial
};

// Keeps the part of the triangles the fill shows, in place. Amount >= 1 keeps all, <= 0 none.
void clip_to_fill(std::vector<Vec2>& triangles, Vec2 size, const FillParams& fill);

}  // namespace dl

DL_ENUM_NAMES(dl::ImageShape, "rectangle", "rounded_rectangle", "circle", "ring", "arrow_left", "arrow_right",
              "arrow_up", "arrow_down");
DL_ENUM_NAMES(dl::FillMethod, "horizontal", "vertical", "radial");
