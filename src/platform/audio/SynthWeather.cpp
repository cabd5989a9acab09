// The weather's loops: wind for snow and for the air of every map, birdsong for fine days. (The
// rain loop lives with the other effects.)
#include <algorithm>
#include <cmath>

#include "audio/ClipLibrary.h"
#include "audio/SynthTools.h"

namespace {

using namespace dl::synth;

constexpr double kTail = 0.25;  // seconds crossfaded over the start

// Gusts: noise through a band-pass whose centre and level drift slowly, a little different on
// each side.
std::shared_ptr<const dl::Clip> wind() {
    constexpr double seconds = 8.0;
    const std::int64_t frames = frames_for(seconds + kTail);
    std::vector<float> s(static_cast<std::size_t>(frames * 2), 0.0f);
    for (int c = 0; c < 2; ++c) {
        Noise noise(301 + static_cast<std::uint64_t>(c));
        Wobble centre(311 + static_cast<std::uint64_t>(c), 0.35), gust(321 + static_cast<std::uint64_t>(c), 0.22);
        BandPass howl(3.5);
        LowPass rumble(160);
        for (std::int64_t i = 0; i < frames; ++i) {
            const float white = noise.next();
            const float level = 0.55f + 0.45f * gust.next();
            const double hz = 420.0 + 260.0 * centre.next();
            s[static_cast<std::size_t>(2 * i + c)] = level * (howl(white, hz) + 2.5f * rumble(white));
        }
    }
    make_loop(s, 2, frames_for(seconds));
    normalise(s, 0.5f);
    return make_clip("wind", 2, std::move(s));
}

// A few birds: short rising and falling whistles in phrases of three to six, with pauses between,
// over a faint rustle of leaves.
std::shared_ptr<const dl::Clip> birdsong() {
    constexpr double seconds = 10.0;
    const std::int64_t loop = frames_for(seconds);
    const std::int64_t frames = frames_for(seconds + kTail);
    std::vector<float> s(static_cast<std::size_t>(frames * 2), 0.0f);
    Noise leaves(401);
    LowPass soft(2500), low(300);
    for (std::int64_t i = 0; i < frames; ++i) {
        const float white = leaves.next();
        const float rustle = 0.03f * (soft(white) - low(white));
        s[static_cast<std::size_t>(2 * i)] += rustle;
        s[static_cast<std::size_t>(2 * i + 1)] += rustle;
    }
    Noise song(411);
    double at = 0.3;
    while (at < seconds - 1.2) {
        const int notes = 3 + static_cast<int>(song.uniform() * 4);
        const double base = 2400.0 + 2200.0 * song.uniform();
        const float pan = song.uniform();  // 0 left .. 1 right
        const bool rising = song.uniform() < 0.5f;
        for (int n = 0; n < notes; ++n) {
            const double length = 0.05 + 0.08 * song.uniform();
            const double sweep = (rising ? 1.0 : -1.0) * (500.0 + 900.0 * song.uniform());
            const std::int64_t start = frames_for(at), count = frames_for(length);
            double phase = 0;
            for (std::int64_t k = 0; k < count && start + k < loop; ++k) {
                const double u = static_cast<double>(k) / static_cast<double>(count);
                const float env = static_cast<float>(std::sin(3.14159265 * u));
                // A warble on top of the sweep, as small birds sing.
                phase += (base + sweep * u + 120.0 * sine(u * 6.0)) / kRate;
                const float v = 0.35f * env * env * sine(phase);
                s[static_cast<std::size_t>(2 * (start + k))] += v * (1.0f - pan);
                s[static_cast<std::size_t>(2 * (start + k) + 1)] += v * pan;
            }
            at += length + 0.03 + 0.07 * song.uniform();
        }
        at += 0.5 + 1.4 * song.uniform();
    }
    make_loop(s, 2, loop);
    normalise(s, 0.45f);
    return make_clip("birdsong", 2, std::move(s));
}

}  // namespace

DL_CLIP(wind) { return wind(); }
DL_CLIP(birdsong) { return birdsong(); }
