/*
 * Keeps a 0..1 value, optionally stepped, and maps it to a handle's anchors and back. Presses and
 * drags become track fractions through along, then a value through set_value, which snaps and
 * notifies. arrange does the same for values written straight to the field, then places the
 * handle. Bindings stay silent until start has recorded the initial value.
 */
#include "ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Transform.h"
#include "ui/UiRect.h"

namespace dl {

float Scrollbar::constrained(float v) const {
    v = clamp01(v);
    if (number_of_steps >= 2) {
        const float steps = static_cast<float>(number_of_steps - 1);
        // Five steps have four gaps, so 0.6 becomes round(2.4) / 4 = 0.5.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::notify_if_changed() {
    if (!ready_ || value == notified_) return;
    // Recorded before the bindings run, so a binding that sets the same value again does not
    // notify twice.
    notified_ = value;
    invoke_bindings(on_value_changed, *this, "on_value_changed", nlohmann::json(value));
}

void Scrollbar::set_value(float v) {
    value = constrained(v);
    notify_if_changed();
}

void Scrollbar::start() {
    value = constrained(value);
    notified_ = value;
    ready_ = true;
}

const UiRect* Scrollbar::track() const {
    if (const UiRect* h = handle_rect.get())
        if (const Transform* p = h->transform().parent())
            if (const UiRect* r = p->game_object().get_component<UiRect>()) return r;
    return get_component<UiRect>();
}

float Scrollbar::along(Vec2 window_point) const {
    const UiRect* t = track();
    if (!t || !t->laid_out()) return 0;
    return position_along(direction, t->window_to_local(window_point), t->rect_size());
}

bool Scrollbar::pointer_down(const PointerEvent& e) {
    if (!interactable) return false;
    const float s = clamp01(size), p = along(e.position);
    const float handle_start = value * (1 - s);
    // On the handle it keeps its grip; elsewhere the handle centres under the finger.
    grab_offset_ = p >= handle_start && p <= handle_start + s ? p - handle_start : s * 0.5f;
    pointer_move(e);
    return true;
}

void Scrollbar::pointer_move(const PointerEvent& e) {
    const float s = clamp01(size);
    const float room = 1 - s;
    // The handle's start travels only over the room the handle leaves: with size 0.2, a pointer at
    // 0.5 and a grip of 0.1 give 0.4 / 0.8 = 0.5. A handle that fills the track has no room and
    // yields 0.
    set_value(room > 1e-6f ? (along(e.position) - grab_offset_) / room : 0);
}

void Scrollbar::arrange() {
    if (ready_) {
        value = constrained(value);
        notify_if_changed();
    }
    UiRect* handle = handle_rect.get();
    if (!handle) return;
    const float s = clamp01(size);
    float lo = clamp01(value) * (1 - s), hi = lo + s;
    // Reversed directions mirror the span, and the ends trade places to stay in order: 0.2..0.4
    // becomes 0.6..0.8.
    if (is_reversed(direction)) {
        const float l = 1 - hi;
        hi = 1 - lo;
        lo = l;
    }
    if (is_horizontal(direction)) {
        handle->anchor_min.x = lo;
        handle->anchor_max.x = hi;
    } else {
        handle->anchor_min.y = lo;
        handle->anchor_max.y = hi;
    }
}

}  // namespace dl

DL_COMPONENT_AS(dl::Scrollbar, Scrollbar) {
    DL_REGISTER_FIELDS(DL_SCROLLBAR_FIELDS);
    t.op("set_value", &dl::Scrollbar::set_value);
}
