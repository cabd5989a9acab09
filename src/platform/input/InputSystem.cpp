// Drives the input state's frame protocol from the frame loop. It runs after the window system
// (which polls SDL events into the state; see kSystemOrder) so a frame sees the events that
// arrived before it.
#include "core/Modules.h"
#include "input/Input.h"

namespace dl {
namespace {

class InputSystem final : public System {
public:
    void begin_frame(float unscaled_dt) override { input().begin_frame(unscaled_dt); }
    void before_fixed_step() override { input().begin_fixed_step(); }
    void after_fixed_steps() override { input().end_fixed_steps(); }
};

}  // namespace
}  // namespace dl

DL_SYSTEM_FACTORY(input) { return std::make_unique<dl::InputSystem>(); }
