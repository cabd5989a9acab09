#pragma once
// Turns its object about a local axis at a steady rate, in scaled game time: turntables, fans,
// anything that only needs to go round.
#include "core/Component.h"

namespace dl {

class Spinner final : public Component {
public:
    Vec3 axis{0, 1, 0};           // in the object's own frame; need not be unit length; zero: no turning
    float degrees_per_second = 30;

    // For bindings (a slider's value).
    void set_degrees_per_second(float v) { degrees_per_second = v; }

    void update() override;
};

}  // namespace dl
