#pragma once
// The input state is one for the whole program and outlives every world: held keys, fingers
// and axes of an earlier test must not reach the next one. Holding a FreshInput lets go of
// everything when it is made (and runs the input's frame protocol so the axes fall back to 0
// and ended fingers are gone) and again when it goes.
#include <string>

#include "input/Input.h"

namespace dl::test {

class FreshInput {
public:
    explicit FreshInput(int settle_frames = 2, float frame = 1.0f / 60.0f) {
        input().release_all();
        for (int i = 0; i < settle_frames; ++i) {
            input().begin_frame(frame);
            input().end_fixed_steps();
        }
    }
    ~FreshInput() { input().release_all(); }
    FreshInput(const FreshInput&) = delete;
    FreshInput& operator=(const FreshInput&) = delete;
};

// Holds a key down from the next frame on, or lets it go.
inline void hold_key(const std::string& name, bool down) {
    if (down) input().press_key(name);
    else input().release_key(name);
}

}  // namespace dl::test
