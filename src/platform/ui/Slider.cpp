/*
 * Converts a finger position into a value between two limits and shows it through the anchors of a
 * fill and a handle. Presses and moves go through drag_to to set_value, which constrains and
 * notifies. arrange does the same for values written straight to the field, then places both
 * rects. No binding runs before start has recorded the first value.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Transform.h"
#include "ui/UiRect.h"

namespace dl {

float Slider::constrained(float v) const {
    // std::clamp needs ordered limits, but min_value may exceed max_value: the other formulas use
    // them as given, so 10 to 0 makes a slider that counts down.
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

float Slider::normalized_value() const {
    // Equal limits would otherwise divide by zero.
    if (max_value == min_value) return 0;
    return clamp01((value - min_value) / (max_value - min_value));
}

void Slider::notify_if_changed() {
    if (!ready_ || value == notified_) return;
    notified_ = value;
    invoke_bindings(on_value_changed, *this, "on_value_changed", nlohmann::json(value));
}

void Slider::set_value(float v) {
    value = constrained(v);
    notify_if_changed();
}

void Slider::start() {
    value = constrained(value);
    notified_ = value;
    ready_ = true;
}

const UiRect* Slider::track() const {
    auto parent_rect = [](const UiRect* r) -> const UiRect* {
        const Transform* p = r->transform().parent();
        return p ? p->game_object().get_component<UiRect>() : nullptr;
    };
    // The handle's parent is preferred, then the fill's; the slider's own rect is the last resort.
    if (const UiRect* h = handle_rect.get())
        if (const UiRect* p = parent_rect(h)) return p;
    if (const UiRect* f = fill_rect.get())
        if (const UiRect* p = parent_rect(f)) return p;
    return get_component<UiRect>();
}

void Slider::drag_to(Vec2 window_point) {
    const UiRect* t = track();
    if (!t || !t->laid_out()) return;
    const float along = position_along(direction, t->window_to_local(window_point), t->rect_size());
    // A quarter of the way along a -10..10 slider gives -10 + 20 * 0.25 = -5.
    set_value(min_value + (max_value - min_value) * along);
}

bool Slider::pointer_down(const PointerEvent& e) {
    if (!interactable) return false;
    drag_to(e.position);
    return true;
}

void Slider::pointer_move(const PointerEvent& e) { drag_to(e.position); }

void Slider::arrange() {
    if (ready_) {
        value = constrained(value);
        notify_if_changed();
    }
    const float t = normalized_value();
    const bool horizontal = is_horizontal(direction), reversed = is_reversed(direction);
    if (UiRect* fill = fill_rect.get()) {
        if (horizontal) {
            // A reversed fill grows from the far end: at t 0.3 it spans 0.7..1.
            fill->anchor_min.x = reversed ? 1 - t : 0;
            fill->anchor_max.x = reversed ? 1 : t;
        } else {
            fill->anchor_min.y = reversed ? 1 - t : 0;
            fill->anchor_max.y = reversed ? 1 : t;
        }
    }
    if (UiRect* handle = handle_rect.get()) {
        const float at = reversed ? 1 - t : t;
        // Equal anchors pin the handle to a point on this axis instead of stretching it.
        if (horizontal) handle->anchor_min.x = handle->anchor_max.x = at;
        else handle->anchor_min.y = handle->anchor_max.y = at;
    }
}

}  // namespace dl

DL_COMPONENT_AS(dl::Slider, Slider) {
    DL_REGISTER_FIELDS(DL_SLIDER_FIELDS);
    t.property<float>("normalized_value", &dl::Slider::normalized_value, nullptr);
    t.op("set_value", &dl::Slider::set_value);
}
