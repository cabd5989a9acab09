#pragma once
// Small clips whose samples a test can predict.
#include "audio/Clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dl::test {

inline std::shared_ptr<const Clip> constant_clip(std::int64_t frames, float value = 0.5f) {
    return std::make_shared<const Clip>("constant", 1,
                                        std::vector<float>(static_cast<std::size_t>(frames), value));
}

// Sample i is i * step: interpolated output is easy to work out.
inline std::shared_ptr<const Clip> ramp_clip(std::int64_t frames, float step) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) * step;
    return std::make_shared<const Clip>("ramp", 1, std::move(s));
}

}  // namespace dl::test
