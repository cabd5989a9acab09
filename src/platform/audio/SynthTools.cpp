/*
 * Turns oscillators, noise, filters and envelopes into float samples, then finishes whole buffers
 * as clips. The generators and filters give one sample per call and keep their state in between,
 * so each sound or channel needs its own object and the order of calls shapes the result. Periodic
 * waves are read from tables with one extra entry at the end. Buffers are interleaved by channel;
 * looping comes before normalising, because the crossfade can change the peak, and make_clip takes
 * the finished samples.
 */
#include "audio/SynthTools.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dl::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineSize = 4096;

// Built once, on first use. The last entry repeats the start of the cycle, so interpolation can
// read i + 1 without wrapping.
const std::array<float, kSineSize + 1>& sine_table() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

// Expects size + 1 entries. The cast truncates towards zero, hence the correction for negative
// phases: -0.25 gives whole = -1 and wrapped = 0.75.
float read_table(const float* table, int size, double cycles) {
    auto whole = static_cast<std::int64_t>(cycles);
    if (cycles < static_cast<double>(whole)) --whole;  // round towards minus infinity
    const double wrapped = cycles - static_cast<double>(whole);
    const double at = wrapped * size;
    // A tiny negative phase can round to wrapped = 1.0. The cap then gives the last cell with frac
    // = 1, which reads the closing entry and nothing beyond it.
    const int i = std::min(static_cast<int>(at), size - 1);
    const auto frac = static_cast<float>(at - i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

}  // namespace

std::int64_t frames_for(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kRate)); }

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880. Fractions of a note are allowed.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Noise::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = state_ * 0x2545f4914f6cdd1dull;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never 1.
    // Code that casts uniform() * n to an index relies on this.
    return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24);
}

// from_ and to_ take the first two draws in the order they are declared in the class.
Wobble::Wobble(std::uint64_t seed, double rate_hz)
    : noise_(seed), step_(rate_hz / kRate), from_(noise_.next()), to_(noise_.next()) {}

float Wobble::next() {
    phase_ += step_;
    // One subtraction is enough only while rate_hz does not exceed the sample rate.
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
        from_ = to_;
        to_ = noise_.next();
    }
    const auto p = static_cast<float>(phase_);
    // Smoothstep: the slope is zero at both ends, so the curve has no corner where one random
    // point hands over to the next. At p = 0.25 it gives 0.156.
    const float eased = p * p * (3.0f - 2.0f * p);
    return from_ + (to_ - from_) * eased;
}

Wavetable::Wavetable(std::initializer_list<float> harmonics) : table_(kSize + 1, 0.0f) {
    int k = 1;
    for (float amplitude : harmonics) {
        if (amplitude != 0.0f) {
            for (int i = 0; i <= kSize; ++i) {
                table_[i] += amplitude * sine(static_cast<double>(k) * i / kSize);
            }
        }
        // Counts zero amplitudes too, so a 0 in the list skips that harmonic.
        ++k;
    }
    // Scaling to a peak of 1 makes the amplitudes relative and leaves loudness to the caller. A
    // table of zeros stays silent instead of dividing by zero.
    float peak = 0;
    for (float v : table_) peak = std::max(peak, std::fabs(v));
    if (peak > 0) {
        for (float& v : table_) v /= peak;
    }
}

float Wavetable::at(double cycles) const { return read_table(table_.data(), kSize, cycles); }

float sine(double cycles) { return read_table(sine_table().data(), kSineSize, cycles); }

float Sine::next() {
    constexpr int fraction_bits = 20;  // 32 bits less the 12 of the table size
    static_assert(kSineSize == 1 << (32 - fraction_bits));
    static const float* table = sine_table().data();
    // The top 12 bits pick the entry and the low 20 interpolate: phase 0x40000000, a quarter
    // cycle, reads entry 1024.
    const std::uint32_t i = phase_ >> fraction_bits;
    const float frac = static_cast<float>(phase_ & ((1u << fraction_bits) - 1)) * (1.0f / (1u << fraction_bits));
    phase_ += step_;
    return table[i] + (table[i + 1] - table[i]) * frac;
}

LowPass::LowPass(double cutoff_hz)
    : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff_hz / kRate))) {}

float BandPass::operator()(float x, double centre_hz) {
    // The sine is recomputed only when the centre moves. Capping the centre at a sixth of the
    // sample rate keeps tune_ at 2 * sin(pi/6) = 1 or less, where this filter form remains stable.
    if (centre_hz != centre_) {
        centre_ = centre_hz;
        tune_ = static_cast<float>(2.0 * std::sin(kTwoPi * 0.5 * std::min(centre_hz, kRate / 6) / kRate));
    }
    const float f = tune_;
    low_ += f * band_;
    const float high = x - low_ - damping_ * band_;
    band_ += f * high;
    return band_;
}

Decay::Decay(double tau, float start)
    : value_(start), factor_(static_cast<float>(std::exp(-1.0 / (tau * kRate)))) {}

// Frame 0 becomes exactly the frame that followed the last kept one, which is what hides the seam.
// The fade is as long as the extra tail, at most the loop itself; with no tail nothing is mixed.
void make_loop(std::vector<float>& samples, int channels, std::int64_t loop_frames) {
    const std::int64_t total = static_cast<std::int64_t>(samples.size()) / channels;
    const std::int64_t fade = std::min(total - loop_frames, loop_frames);
    for (std::int64_t i = 0; i < fade; ++i) {
        // Equal power: the two ends are unrelated noise more than they are the same wave.
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        const auto in = static_cast<float>(std::sqrt(w));
        const auto out = static_cast<float>(std::sqrt(1.0 - w));
        for (int c = 0; c < channels; ++c) {
            float& head = samples[static_cast<std::size_t>(i * channels + c)];
            head = head * in + samples[static_cast<std::size_t>((loop_frames + i) * channels + c)] * out;
        }
    }
    samples.resize(static_cast<std::size_t>(loop_frames * channels));
}

void fade_out(std::vector<float>& samples, int channels, double seconds) {
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / channels;
    const std::int64_t fade = std::min(frames, frames_for(seconds));
    for (std::int64_t i = 0; i < fade; ++i) {
        // Reaches exactly 0 on the last frame: a fade of 4 frames uses 0.75, 0.5, 0.25, 0.
        const float w = static_cast<float>(fade - 1 - i) / static_cast<float>(fade);
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<std::size_t>((frames - fade + i) * channels + c)] *= w;
        }
    }
}

void normalise(std::vector<float>& samples, float peak) {
    float high = 0;
    for (float v : samples) high = std::max(high, std::fabs(v));
    // Silence is left as it is, since there is no peak to scale by.
    if (high <= 0) return;
    const float scale = peak / high;
    for (float& v : samples) v *= scale;
}

std::shared_ptr<const Clip> make_clip(std::string name, int channels, std::vector<float> samples) {
    return std::make_shared<const Clip>(std::move(name), channels, std::move(samples));
}

}  // namespace dl::synth
