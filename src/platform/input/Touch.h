#pragma once
// What the game sees of one finger (or of the mouse acting as one) in a frame.
#include <cstdint>

#include "math/Math.h"

namespace dl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // window pixels, origin top left
    Vec2 delta;     // movement since the previous frame, pixels
};

}  // namespace dl
