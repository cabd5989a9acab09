#pragma once
// One seeded generator for the whole run, so a run with the same seed and input is the same run.
// The distributions are our own so results do not depend on the standard library's.
#include <array>
#include <cstdint>

namespace dl {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next_u64();
    // Uniform in [0, 1].
    float value();
    // Uniform float in [min, max].
    float range(float min, float max);
    // Uniform int in [min, max); min when max <= min.
    int range(int min, int max_exclusive);

    // The whole generator state, so a replay can start where its recording did.
    using State = std::array<std::uint64_t, 4>;
    State state() const { return {state_[0], state_[1], state_[2], state_[3]}; }
    void set_state(const State& s) {
        for (int i = 0; i < 4; ++i) state_[i] = s[static_cast<std::size_t>(i)];
    }

private:
    std::uint64_t state_[4] = {};
};

Random& random();

}  // namespace dl
