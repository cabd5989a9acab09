#pragma once
// A scrollbar: a value 0..1 and a handle `size` (0..1 of the track) dragged along its track
// (the handle's parent rect). With number_of_steps >= 2 the value snaps to that many evenly
// spaced positions (2 makes a two-position switch).
#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/PointerHandler.h"
#include "ui/SliderDirection.h"
#include "ui/UiBinding.h"

namespace dl {

class UiRect;

#define DL_SCROLLBAR_FIELDS(FIELD)                                  \
    FIELD(float, value, 0)                                          \
    FIELD(float, size, 0.2f)                                        \
    FIELD(int, number_of_steps, 0)                                  \
    FIELD(SlideDirection, direction, SlideDirection::left_to_right) \
    FIELD(bool, interactable, true)                                 \
    FIELD(Ref<UiRect>, handle_rect)                                 \
    FIELD(ValueBindings, on_value_changed)

class Scrollbar final : public Component, public PointerHandler {
public:
    DL_FIELDS(DL_SCROLLBAR_FIELDS)

    void set_value(float v);

    void start() override;
    bool pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void arrange() override;

private:
    float constrained(float v) const;
    void notify_if_changed();
    const UiRect* track() const;
    float along(Vec2 window_point) const;
    float grab_offset_ = 0;  // pointer position minus handle start, in track fractions
    float notified_ = 0;
    bool ready_ = false;
};

}  // namespace dl
