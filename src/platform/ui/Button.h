#pragma once
// A button: held while any finger that pressed it stays down, while its key is held, or between
// the console's press and release. Becoming held calls on_press, letting go calls on_release;
// a finger lifted over it (or the key released) also calls on_click. Its Image shows the
// pressed tint while held. Hiding a held button lets go of it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "ui/PointerHandler.h"
#include "ui/UiBinding.h"

namespace dl {

class Button final : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::string key;  // SDL key name; empty for none
    Color pressed_tint{0.7f, 0.7f, 0.7f, 1};
    Color disabled_tint{0.8f, 0.8f, 0.8f, 0.5f};
    UiBindings on_press;
    UiBindings on_release;
    UiBindings on_click;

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
