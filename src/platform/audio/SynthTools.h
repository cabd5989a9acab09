#pragma once
// Building blocks for the synthesised clips: seeded noise, table oscillators, simple filters,
// envelopes and the loop crossfade.
#include "audio/Clip.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace dl::synth {

inline constexpr double kRate = kAudioSampleRate;

std::int64_t frames_for(double seconds);
double midi_hz(double note);

// xorshift64*: the same numbers on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    float uniform();  // 0..1
    float next() { return uniform() * 2.0f - 1.0f; }

private:
    std::uint64_t state_;
};

// Smooth random wobble in -1..1: fresh random points `rate_hz` times a second, eased between.
class Wobble {
public:
    Wobble(std::uint64_t seed, double rate_hz);
    float next();

private:
    Noise noise_;
    double step_;
    double phase_ = 0;
    float from_, to_;
};

// One cycle of a waveform with the given harmonic amplitudes (1st, 2nd, ...), read at a phase
// in cycles with linear interpolation.
class Wavetable {
public:
    Wavetable(std::initializer_list<float> harmonics);
    float at(double cycles) const;
    // Phase as a 32-bit fraction of a cycle, which wraps by itself: the fast path for long notes.
    float at_fixed(std::uint32_t phase) const {
        const std::uint32_t i = phase >> kFractionBits;
        const float frac = static_cast<float>(phase & kFractionMask) * (1.0f / (1u << kFractionBits));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }
    static std::uint32_t fixed_step(double hz) {
        return static_cast<std::uint32_t>(hz / kRate * 4294967296.0);
    }

private:
    static constexpr int kSize = 2048;
    static constexpr int kFractionBits = 21;  // 32 bits less the 11 of the table size
    static_assert(kSize == 1 << (32 - kFractionBits));
    static constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1;
    std::vector<float> table_;
};

// A pure sine at a phase in cycles.
float sine(double cycles);

// A sine oscillator at a fixed frequency, starting at phase 0.
class Sine {
public:
    explicit Sine(double hz) : step_(static_cast<std::uint32_t>(hz / kRate * 4294967296.0)) {}
    float next();

private:
    std::uint32_t phase_ = 0;
    std::uint32_t step_;
};

class LowPass {
public:
    explicit LowPass(double cutoff_hz);
    float operator()(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_;
    float z_ = 0;
};

// Chamberlin state-variable filter, band-pass output; the centre may move every sample.
class BandPass {
public:
    explicit BandPass(double q) : damping_(static_cast<float>(1.0 / q)) {}
    float operator()(float x, double centre_hz);

private:
    float damping_;
    double centre_ = -1;
    float tune_ = 0;
    float low_ = 0, band_ = 0;
};

// Exponential decay with time constant `tau` seconds, stepped one frame at a time.
class Decay {
public:
    explicit Decay(double tau, float start = 1.0f);
    float next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }
    float value() const { return value_; }

private:
    float value_;
    float factor_;
};

// `samples` holds loop_frames plus some extra frames; the extra tail is crossfaded over the
// start and cut, so the clip runs from its last frame straight into its first.
void make_loop(std::vector<float>& samples, int channels, std::int64_t loop_frames);
// Linear fade to silence over the last `seconds` (mono or interleaved stereo).
void fade_out(std::vector<float>& samples, int channels, double seconds);
void normalise(std::vector<float>& samples, float peak);
std::shared_ptr<const Clip> make_clip(std::string name, int channels, std::vector<float> samples);

}  // namespace dl::synth
