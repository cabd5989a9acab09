#pragma once
// Checks every synthesised clip must pass, the engine's and the game's alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Clip.h"

namespace dl::test {

// Finite, within full scale, and clearly audible for longer than a blip.
inline void expect_audible(const std::shared_ptr<const Clip>& clip, const std::string& name) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    float peak = 0;
    double energy = 0;
    for (float v : clip->samples()) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
        energy += static_cast<double>(v) * v;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples().size())), 0.01);
    EXPECT_GT(clip->length_seconds(), 0.05);
}

// A loop is seamless when the step from its last frame back to its first is no bigger than the
// bigger steps inside it (the 99.5th percentile: a cut through a wave lands far above that).
inline void expect_seamless_loop(const std::shared_ptr<const Clip>& clip) {
    ASSERT_NE(clip, nullptr);
    const auto s = clip->samples();
    const int ch = clip->channels();
    const std::int64_t n = clip->frames();
    for (int c = 0; c < ch; ++c) {
        std::vector<float> steps;
        for (std::int64_t i = 1; i < n; ++i) steps.push_back(std::fabs(s[i * ch + c] - s[(i - 1) * ch + c]));
        const auto high = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 995 / 1000);
        std::nth_element(steps.begin(), high, steps.end());
        const float wrap = std::fabs(s[c] - s[(n - 1) * ch + c]);
        EXPECT_LE(wrap, 1.05f * *high + 1e-4f) << "channel " << c;
    }
}

}  // namespace dl::test
