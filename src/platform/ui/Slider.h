#pragma once
// A slider: a value between min_value and max_value (whole numbers on request), set by pressing
// or dragging a finger along it. The fill rect is stretched from the start to the value and the
// handle rect sits at the value (both by their anchors, inside their parent rect, which is also
// the track the finger is measured against). on_value_changed gets the new value.
#include "core/Component.h"
#include "ui/PointerHandler.h"
#include "ui/SliderDirection.h"
#include "ui/UiBinding.h"

namespace dl {

class UiRect;

class Slider final : public Component, public PointerHandler {
public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    SlideDirection direction = SlideDirection::left_to_right;
    bool interactable = true;
    Ref<UiRect> fill_rect;
    Ref<UiRect> handle_rect;
    ValueBindings on_value_changed;

    void set_value(float v);
    float normalized_value() const;

    void start() override;
    bool pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void arrange() override;

private:
    float constrained(float v) const;
    void notify_if_changed();
    void drag_to(Vec2 window_point);
    const UiRect* track() const;
    float notified_ = 0;
    bool ready_ = false;
};

}  // namespace dl
