#pragma once
// A slider: a value between min_value and max_value (whole numbers on request), set by pressing
// or dragging a finger along it. The fill rect is stretched from the start to the value and the
// handle rect sits at the value (both by their anchors, inside their parent rect, which is also
// the track the finger is measured against). on_value_changed gets the new value.
#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/PointerHandler.h"
#include "ui/SliderDirection.h"
#include "ui/UiBinding.h"

namespace dl {

class UiRect;

#define DL_SLIDER_FIELDS(FIELD)                                     \
    FIELD(float, value, 0)                                          \
    FIELD(float, min_value, 0)                                      \
    FIELD(float, max_value, 1)                                      \
    FIELD(bool, whole_numbers, false)                               \
    FIELD(SlideDirection, direction, SlideDirection::left_to_right) \
    FIELD(bool, interactable, true)                                 \
    FIELD(Ref<UiRect>, fill_rect)                                   \
    FIELD(Ref<UiRect>, handle_rect)                                 \
    FIELD(ValueBindings, on_value_changed)

class Slider final : public Component, public PointerHandler {
public:
    DL_FIELDS(DL_SLIDER_FIELDS)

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
