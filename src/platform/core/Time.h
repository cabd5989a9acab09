#pragma once
// Game time as the components see it. During fixed steps `delta()` is the fixed step and `time()`
// the fixed clock, as physics code expects; elsewhere they are the frame's scaled values.
#include <cstdint>

namespace dl {

struct Time {
    static constexpr float kFixedDelta = 0.02f;
    static constexpr float kMaxDelta = 0.3333f;

    float time_scale = 1.0f;
    float frame_delta = 0;      // scaled, capped at kMaxDelta
    float unscaled_delta = 0;
    double frame_time = 0;      // scaled time since start, at the start of this frame
    double fixed_time = 0;      // scaled time of the fixed clock
    double unscaled_time = 0;   // unscaled time since start
    std::uint64_t frame_count = 0;
    bool in_fixed_step = false;

    float delta() const { return in_fixed_step ? kFixedDelta : frame_delta; }
    float fixed_delta() const { return kFixedDelta; }
    double time() const { return in_fixed_step ? fixed_time : frame_time; }
};

// The running engine's time.
const Time& time();
void set_time_scale(float scale);

}  // namespace dl
