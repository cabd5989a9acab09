#pragma once
// A button: held while any finger that pressed it stays down, while its key is held, or between
// the console's press and release. Becoming held calls on_press, letting go calls on_release;
// a finger lifted over it (or the key released) also calls on_click. Its Image shows the
// pressed tint while held. Hiding a held button lets go of it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/PointerHandler.h"
#include "ui/UiBinding.h"

namespace dl {

#define DL_BUTTON_FIELDS(FIELD)                                \
    FIELD(bool, interactable, true)                            \
    FIELD(std::string, key) /* SDL key name; empty for none */ \
    FIELD(Color, pressed_tint, 0.7f, 0.7f, 0.7f, 1)            \
    FIELD(Color, disabled_tint, 0.8f, 0.8f, 0.8f, 0.5f)        \
    FIELD(UiBindings, on_press)                                \
    FIELD(UiBindings, on_release)                              \
    FIELD(UiBindings, on_click)

class Button final : public Component, public PointerHandler {
public:
    DL_FIELDS(DL_BUTTON_FIELDS)

    bool held() const { return held_; }
    int finger_count() const { return static_cast<int>(pointers_.size()); }

    // The console's press/release/click.
    void ui_press();
    void ui_release();
    void ui_click();

    bool pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e, bool over) override;
    void pointer_cancel(std::int64_t id) override;
    bool passes_drag_to_scroll() const override { return true; }
    void tick(float unscaled_dt) override;

    void on_disable() override;

private:
    void refresh();
    std::vector<std::int64_t> pointers_;
    bool key_held_ = false;
    bool console_held_ = false;
    bool held_ = false;
};

}  // namespace dl
