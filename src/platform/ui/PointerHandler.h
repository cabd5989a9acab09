#pragma once
// What an interactive widget offers the pointer router. A pointer pressed on a widget's graphic
// (or a child's) goes to the nearest widget above it that accepts it, and stays there until it
// is released or cancelled, so each finger works one widget.
#include <cstdint>

#include "math/Math.h"

namespace dl {

struct PointerEvent {
    std::int64_t id = 0;
    Vec2 position;        // window pixels
    Vec2 delta;           // movement since the previous frame
    Vec2 press_position;  // where it went down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // True takes the pointer until it is released.
    virtual bool pointer_down(const PointerEvent& e) = 0;
    virtual void pointer_move(const PointerEvent&) {}
    // `over`: released over the widget.
    virtual void pointer_up(const PointerEvent&, bool /*over*/) {}
    // Taken away without a release: the touch was cancelled, or a scroll view took the drag.
    virtual void pointer_cancel(std::int64_t /*id*/) {}
    // A drag starting here may pass to an enclosing scroll view (buttons: yes; sliders: no).
    virtual bool passes_drag_to_scroll() const { return false; }
    // Before its children are laid out, every layout: place handles and fills from the value.
    virtual void arrange() {}
    // Once per frame after pointers are routed, while the widget is active (keys, springs).
    virtual void tick(float /*unscaled_dt*/) {}
};

}  // namespace dl
