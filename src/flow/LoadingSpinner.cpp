#include "flow/LoadingSpinner.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/Time.h"
#include "ui/UiRect.h"

void LoadingSpinner::update() {
    auto* rect = get_component<dl::UiRect>();
    if (!rect) return;
    // UI angles turn counter-clockwise; a long frame (a scene arriving) must not wind it up.
    const float step = DegreesPerSecond * std::min(dl::time().unscaled_delta, 0.1f);
    rect->set_rotation(std::fmod(rect->rotation() - step, 360.0f));
}

DL_COMPONENT(LoadingSpinner) {
    DL_REGISTER_FIELDS(LOADING_SPINNER_FIELDS);
}
