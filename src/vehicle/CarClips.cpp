// The car's own sounds, registered with the engine's clips: the gearbox, the indicator relay,
// the nitro rush and the police siren. Made from the engine's oscillators and seeded noise, so
// they are the same samples on every run.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ClipLibrary.h"
#include "audio/SynthTools.h"

namespace {

using dl::Clip;
using namespace dl::synth;

constexpr double kLoopTail = 0.1;  // seconds crossfaded over the start of a noise loop

std::vector<float> buffer(double seconds) { return std::vector<float>(static_cast<std::size_t>(frames_for(seconds)), 0.0f); }

double at(std::int64_t frame) { return static_cast<double>(frame) / kRate; }

// The gearbox: a click, a short clunk and the dog teeth engaging a moment later.
std::shared_ptr<const Clip> gear() {
    auto s = buffer(0.3);
    Noise noise(51);
    Decay click(0.004), clunk(0.035), tink(0.02);
    const std::int64_t second_at = frames_for(0.06);
    Decay engage(0.03, 0.6f);
    Sine metal(2200.0), teeth(110.0);
    Decay sweep(0.03, 60.0f);
    double phase = 0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
        phase += (90.0 + sweep.next()) / kRate;
        float v = click.next() * noise.next() * 0.5f + clunk.next() * sine(phase) +
                  0.3f * tink.next() * metal.next();
        if (i >= second_at) v += engage.next() * teeth.next();
        s[i] = v;
    }
    fade_out(s, 1, 0.03);
    normalise(s, 0.8f);
    return make_clip("gear", 1, std::move(s));
}

// One relay cycle, tick and tock, as long as one blink: loops for as long as the indicator is on.
std::shared_ptr<const Clip> indicator() {
    constexpr double seconds = 0.875;
    auto s = buffer(seconds);
    Noise noise(61);
    const auto click = [&](double start, double hz, float level) {
        const std::int64_t from = frames_for(start);
        const std::int64_t rise = frames_for(0.0005);
        Decay snap(0.0015), tone(0.006);
        Sine ring(hz);
        for (std::int64_t i = 0; i < frames_for(0.05); ++i) {
            const float attack = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f;
            s[from + i] += level * attack *
                           (0.5f * snap.next() * noise.next() + tone.next() * ring.next());
        }
    };
    click(0.002, 2600, 1.0f);
    click(seconds / 2 + 0.002, 1900, 0.8f);
    normalise(s, 0.6f);
    return make_clip("indicator", 1, std::move(s));
}

// Nitro: rushing air with a low roar under it.
std::shared_ptr<const Clip> nitro() {
    constexpr double seconds = 2.0;
    auto s = buffer(seconds + kLoopTail);
    Noise noise(81);
    Wobble sweep(82, 1.5), level(83, 4);
    BandPass air(1.5);
    LowPass roar(150);
    double centre = 900;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float sweep_now = sweep.next();
        if (i % 32 == 0) centre = 900.0 + 500.0 * sweep_now;  // retuning every frame costs a sin
        const float white = noise.next();
        s[i] = (0.8f + 0.2f * level.next()) * (air(white, centre) + 3.0f * roar(white));
    }
    make_loop(s, 1, frames_for(seconds));
    normalise(s, 0.7f);
    return make_clip("nitro", 1, std::move(s));
}

// A wailing siren, 600 to 1300 Hz and back every two seconds. The phase is written out in full
// (950 Hz mean: 1900 whole cycles per loop), so the loop is exact.
std::shared_ptr<const Clip> siren() {
    constexpr double seconds = 2.0;
    constexpr double pi = 3.141592653589793;
    const Wavetable horn{1.0f, 0.5f, 0.3f, 0.15f, 0.1f};
    auto s = buffer(seconds);
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
        const double t = at(i);
        // Frequency 950 + 350 sin(pi t), integrated.
        const double cycles = 950.0 * t + 350.0 * (1.0 - std::cos(pi * t)) / pi;
        s[i] = horn.at(cycles);
    }
    normalise(s, 0.7f);
    return make_clip("siren", 1, std::move(s));
}

}  // namespace

DL_CLIP(gear) { return gear(); }
DL_CLIP(indicator) { return indicator(); }
DL_CLIP(nitro) { return nitro(); }
DL_CLIP(siren) { return siren(); }
