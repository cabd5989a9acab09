#include "garage/AnimScreen.h"

#include "core/Engine.h"
#include "core/Registry.h"

namespace {

// One axis of the sway. Passing the top turns the motion round and falls in the same step, so
// the value keeps what it had; passing the bottom only turns it round.
void Swing(float& value, bool& rising, bool& falling, float step, float low, float high) {
    if (rising) {
        value += step;
        if (value > high) {
            rising = false;
            falling = true;
        }
    }
    if (falling) {
        value -= step;
        if (value < low) {
            rising = true;
            falling = false;
        }
    }
}

}  // namespace

void AnimScreen::start() {
    IncreaseZ = true;
    SubtractZ = false;
    IncreaseY = true;
    SubtractY = false;
    PositionZ = kDepthMin;
    PositionY = kHeightMin;
}

void AnimScreen::update() {
    const float step = dl::engine().time().delta() / kSlowdown;
    if (LeftRight) Swing(PositionZ, IncreaseZ, SubtractZ, step, kDepthMin, kDepthMax);
    if (Up) Swing(PositionY, IncreaseY, SubtractY, step, kHeightMin, kHeightMax);
    if (auto* cam = Cam.get()) cam->set_position({kCameraX, PositionY, PositionZ});
}

DL_COMPONENT(AnimScreen) {
    DL_REGISTER_FIELDS(ANIM_SCREEN_FIELDS);
}
