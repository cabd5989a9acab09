/*
 * Generates the run's random numbers from four words of state, which the float and int
 * distributions draw on through next_u64.
 */
#include "core/Random.h"

namespace dl {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// splitmix advances its argument, so the four words come from different inputs. Its mixing is
// one-to-one, so at most one word is zero and the generator cannot stick at all zeros, even for
// seed 0.
void Random::reseed(std::uint64_t seed) {
    for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**
std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both ends can come up.
    return static_cast<float>(next_u64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max_exclusive) {
    // An empty range returns without drawing, leaving the sequence where it was.
    if (max_exclusive <= min) return min;
    // Widened first, since the span may not fit an int. For range(-2, 3) it is 5, and remainders 0
    // to 4 give -2 to 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(next_u64() % span));
}

}  // namespace dl
