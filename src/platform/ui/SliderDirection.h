#pragma once
// Which way a slider's or scrollbar's value grows on the screen.
#include "core/FieldList.h"
#include "math/Math.h"

namespace dl {

enum class SlideDirection { left_to_right, right_to_left, top_to_bottom, bottom_to_top };

inline bool is_horizontal(SlideDirection d) {
    return d == SlideDirection::left_to_right || d == SlideDirection::right_to_left;
}
inline bool is_reversed(SlideDirection d) {
    return d == SlideDirection::right_to_left || d == SlideDirection::bottom_to_top;
}
// The 0..1 position of a local point along a rect of `size`.
inline float position_along(SlideDirection d, Vec2 local, Vec2 size) {
    const float t = is_horizontal(d) ? (size.x > 0 ? local.x / size.x : 0) : (size.y > 0 ? local.y / size.y : 0);
    return clamp01(is_reversed(d) ? 1 - t : t);
}

}  // namespace dl

DL_ENUM_NAMES(dl::SlideDirection, "left_to_right", "right_to_left", "top_to_bottom", "bottom_to_top");
