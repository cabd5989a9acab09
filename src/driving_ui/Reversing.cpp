/*
 * Polls the scrollbar each frame and swaps the two objects when its value sits exactly at an end,
 * so ResetGearing only moves the scrollbar and leaves the swap to the next frame step.
 */
#include "driving_ui/Reversing.h"

#include "core/Registry.h"

namespace {

void Show(const dl::Ref<dl::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

// An empty reference reads as not hidden, so it does not trigger a switch.
bool Hidden(const dl::Ref<dl::GameObject>& object) { return object && !object->active_self(); }

}  // namespace

void Reversing::start() {
    Show(Drive, true);
    Show(Reverse, false);
}

void Reversing::update() {
    if (!Gearing) return;
    // Only the end positions switch; exact comparisons are what a two-step scrollbar gives.
    if (Gearing->value == 0 && Hidden(Drive)) {
        Show(Drive, true);
        Show(Reverse, false);
    } else if (Gearing->value == 1 && Hidden(Reverse)) {
        Show(Drive, false);
        Show(Reverse, true);
    }
}

void Reversing::ResetGearing() {
    if (Gearing) Gearing->set_value(0);
}

DL_COMPONENT(Reversing) {
    DL_REGISTER_FIELDS(REVERSING_FIELDS);
    t.op("ResetGearing", &Reversing::ResetGearing);
}
