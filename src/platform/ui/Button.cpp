#include "ui/Button.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "input/Input.h"
#include "ui/Image.h"

namespace dl {

void Button::refresh() {
    const bool now = !pointers_.empty() || key_held_ || console_held_;
    if (Image* image = get_component<Image>())
        image->set_tint(!interactable ? disabled_tint : now ? pressed_tint : Color::white());
    if (now == held_) return;
    held_ = now;
    invoke_bindings(now ? on_press : on_release, *this, now ? "on_press" : "on_release");
}

void Button::ui_press() {
    console_held_ = true;
    refresh();
}

void Button::ui_release() {
    console_held_ = false;
    refresh();
}

void Button::ui_click() { invoke_bindings(on_click, *this, "on_click"); }

bool Button::pointer_down(const PointerEvent& e) {
    if (!interactable) return false;
    if (std::find(pointers_.begin(), pointers_.end(), e.id) == pointers_.end()) pointers_.push_back(e.id);
    refresh();
    return true;
}

void Button::pointer_up(const PointerEvent& e, bool over) {
    std::erase(pointers_, e.id);
    refresh();
    if (over && interactable) ui_click();
}

void Button::pointer_cancel(std::int64_t id) {
    std::erase(pointers_, id);
    refresh();
}

void Button::tick(float) {
    if (!key.empty()) {
        if (!Input::is_key_name(key)) {
            log_once("ui.button.key." + game_object().path(),
                     game_object().path() + ": Button.key: \"" + key + "\" is not a key name");
        } else {
            const bool down = interactable && input().key(key);
            if (down != key_held_) {
                key_held_ = down;
                refresh();
                if (!down && interactable) ui_click();
                return;
            }
        }
    }
    refresh();
}

namespace {
// True while this object or one of its parents is being destroyed (a scene closing, say).
bool going_away(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->game_object().destroying()) return true;
    return false;
}
}  // namespace

// A held button that is hidden or switched off lets go, so nothing stays held; when the button
// is being destroyed with its scene the targets may be gone already, so it only forgets.
void Button::on_disable() {
    pointers_.clear();
    key_held_ = false;
    console_held_ = false;
    if (going_away(game_object())) {
        held_ = false;
        return;
    }
    refresh();
}

}  // namespace dl

DL_COMPONENT_AS(dl::Button, Button) {
    DL_REGISTER_FIELDS(DL_BUTTON_FIELDS);
    t.property<bool>("held", &dl::Button::held, nullptr);
    t.op("ui_press", &dl::Button::ui_press);
    t.op("ui_release", &dl::Button::ui_release);
    t.op("ui_click", &dl::Button::ui_click);
}
