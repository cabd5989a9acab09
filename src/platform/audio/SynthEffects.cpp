// The sound effects. Loops are either exactly periodic (every frequency a whole number of
// cycles over the loop) or made with a crossfaded tail; one-shots fade to silence at the end.
#include "audio/SynthTools.h"
#include "audio/SynthesisedClips.h"

#include <cmath>

namespace dl {
namespace {

using namespace synth;

constexpr double kLoopTail = 0.1;  // seconds crossfaded over the start of a noise loop

std::vector<float> buffer(double seconds, int channels = 1) {
    return std::vector<float>(static_cast<std::size_t>(frames_for(seconds) * channels), 0.0f);
}

double at(std::int64_t frame) { return static_cast<double>(frame) / kRate; }

// A rough four-stroke idle: a 60 Hz harmonic stack pulsed at 30 Hz, with some breath. Pitch 1
// sits around mid revs; the car scales it from 0.5 to 1.5.
std::shared_ptr<const Clip> engine() {
    constexpr double seconds = 1.0;
    const Wavetable stack{1.0f, 0.8f, 0.35f, 0.5f, 0.2f, 0.25f, 0.1f, 0.12f, 0.05f, 0.06f};
    auto breath = buffer(seconds + kLoopTail);
    Noise noise(11);
    LowPass dull(700);
    for (float& v : breath) v = dull(noise.next());
    make_loop(breath, 1, frames_for(seconds));

    auto s = buffer(seconds);
    Sine firing(30.0);
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
        const double t = at(i);
        const float pulse = 0.7f + 0.3f * firing.next();
        s[i] = pulse * (stack.at(60.0 * t) + 0.6f * breath[i]);
    }
    normalise(s, 0.8f);
    return make_clip("engine", 1, std::move(s));
}

// Tyre squeal: a wavering tone near 1 kHz over hiss.
std::shared_ptr<const Clip> skid() {
    constexpr double seconds = 1.5;
    const Wavetable tone{1.0f, 0.35f, 0.15f, 0.05f};
    auto s = buffer(seconds + kLoopTail);
    Wobble pitch(21, 6), level(22, 9);
    Noise noise(23);
    BandPass hiss(2.0);
    double phase = 0;
    for (float& v : s) {
        phase += (1000.0 + 70.0 * pitch.next()) / kRate;
        v = (0.75f + 0.25f * level.next()) * tone.at(phase) + 0.6f * hiss(noise.next(), 2500);
    }
    make_loop(s, 1, frames_for(seconds));
    normalise(s, 0.7f);
    return make_clip("skid", 1, std::move(s));
}

// Tyres scrubbing over grass and dirt: low rumble, gravel crackle.
std::shared_ptr<const Clip> skid_grass() {
    constexpr double seconds = 1.5;
    auto s = buffer(seconds + kLoopTail);
    Noise noise(31);
    Wobble bumps(32, 12);
    LowPass rumble(220), grit(1200), crackle_tone(2000);
    float crackle = 0;
    for (float& v : s) {
        const float white = noise.next();
        if (noise.uniform() < 0.002f) crackle += noise.next();
        crackle *= 0.995f;
        v = (0.6f + 0.4f * bumps.next()) * (4.0f * rumble(white) + 0.5f * grit(white)) +
            0.4f * crackle_tone(crackle);
    }
    make_loop(s, 1, frames_for(seconds));
    normalise(s, 0.7f);
    return make_clip("skid_grass", 1, std::move(s));
}

// A hard hit: thump, crunch and a ringing of bent metal.
std::shared_ptr<const Clip> crash() {
    auto s = buffer(1.2);
    Noise noise(41);
    LowPass crunch(4000);
    Decay burst(0.12), body(0.15), ring(0.35), debris(0.3);
    Sine m1(523.0), m2(1187.0), m3(1731.0), m4(2467.0);
    Decay sweep(0.1, 80.0f);
    double thump_phase = 0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
        thump_phase += (40.0 + sweep.next()) / kRate;
        const float metal = 0.3f * m1.next() + 0.2f * m2.next() + 0.15f * m3.next() + 0.1f * m4.next();
        const float bits = noise.uniform() < 0.003f ? noise.next() : 0.0f;
        s[i] = burst.next() * crunch(noise.next()) * 1.5f + body.next() * sine(thump_phase) +
               ring.next() * metal + debris.next() * bits;
    }
    fade_out(s, 1, 0.1);
    normalise(s, 0.9f);
    return make_clip("crash", 1, std::move(s));
}

// A struck bell: inharmonic partials, each fading at its own rate.
void bell(std::vector<float>& s, double start, double hz, float level, double tau = 0.5) {
    static constexpr double ratios[] = {1.0, 2.0, 2.76, 5.4};
    static constexpr float levels[] = {1.0f, 0.4f, 0.25f, 0.1f};
    static constexpr double taus[] = {1.0, 0.7, 0.5, 0.25};
    const std::int64_t from = frames_for(start);
    const std::int64_t rise = frames_for(0.003);
    for (int p = 0; p < 4; ++p) {
        Decay fade(tau * taus[p], level * levels[p]);
        Sine partial(hz * ratios[p]);
        for (std::int64_t i = 0; from + i < static_cast<std::int64_t>(s.size()) && fade.value() > 1e-4f; ++i) {
            const float attack = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f;
            s[from + i] += attack * fade.next() * partial.next();
        }
    }
}

std::shared_ptr<const Clip> chime() {
    auto s = buffer(1.4);
    bell(s, 0.0, midi_hz(88), 1.0f);   // E6
    bell(s, 0.18, midi_hz(84), 0.9f);  // C6
    fade_out(s, 1, 0.2);
    normalise(s, 0.7f);
    return make_clip("chime", 1, std::move(s));
}

// Money spent: a quick rising arpeggio and a bright shimmer.
std::shared_ptr<const Clip> purchase() {
    auto s = buffer(0.9);
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int n = 0; n < 4; ++n) bell(s, 0.07 * n, midi_hz(notes[n]), 0.8f, 0.25);
    Noise noise(71);
    BandPass sparkle(4.0);
    Decay shimmer(0.08, 0.6f);
    for (std::int64_t i = frames_for(0.21); i < static_cast<std::int64_t>(s.size()); ++i) {
        s[i] += shimmer.next() * sparkle(noise.next(), 6000);
    }
    fade_out(s, 1, 0.15);
    normalise(s, 0.7f);
    return make_clip("purchase", 1, std::move(s));
}

// Not allowed: two low, falling buzzes.
std::shared_ptr<const Clip> refusal() {
    auto s = buffer(0.55);
    const Wavetable buzz{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
    const auto tone = [&](double start, double length, double hz) {
        const std::int64_t from = frames_for(start);
        const std::int64_t n = frames_for(length);
        const std::int64_t edge = frames_for(0.01);
        LowPass soft(2000);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t nearest_end = std::min(i, n - 1 - i);
            const float env = nearest_end < edge ? static_cast<float>(nearest_end) / static_cast<float>(edge) : 1.0f;
            s[from + i] += env * soft(buzz.at(hz * at(i)));
        }
    };
    tone(0.0, 0.2, 233.0);
    tone(0.25, 0.25, 175.0);
    normalise(s, 0.7f);
    return make_clip("refusal", 1, std::move(s));
}

// Rain: a soft wash on each side with drops falling into it.
std::shared_ptr<const Clip> rain() {
    constexpr double seconds = 3.0;
    auto s = buffer(seconds + kLoopTail, 2);
    const auto frames = static_cast<std::int64_t>(s.size() / 2);
    for (int c = 0; c < 2; ++c) {
        Noise noise(91 + c);
        LowPass top(5000), bottom(400);
        for (std::int64_t i = 0; i < frames; ++i) {
            const float white = noise.next();
            s[2 * i + c] = 0.5f * (top(white) - bottom(white));
        }
        // Drops, about 60 a second per side.
        Noise drops(95 + c);
        const std::int64_t length = frames_for(0.02);
        for (std::int64_t start = 0; start + length < frames;
             start += 1 + static_cast<std::int64_t>(drops.uniform() * 2 * kRate / 60)) {
            const double hz = 2000.0 + 4000.0 * drops.uniform();
            Decay env(0.004, 0.1f + 0.3f * drops.uniform());
            Sine drop(hz);
            for (std::int64_t i = 0; i < length; ++i) s[2 * (start + i) + c] += env.next() * drop.next();
        }
    }
    make_loop(s, 2, frames_for(seconds));
    normalise(s, 0.5f);
    return make_clip("rain", 2, std::move(s));
}

}  // namespace

std::vector<std::shared_ptr<const Clip>> synthesise_effect_clips() {
    std::vector<std::shared_ptr<const Clip>> clips;
    for (const auto& [name, make] : effect_clip_makers()) clips.push_back(make());
    return clips;
}

std::vector<std::pair<const char*, std::shared_ptr<const Clip> (*)()>> effect_clip_makers() {
    return {{"engine", &engine},   {"skid", &skid},         {"skid_grass", &skid_grass}, {"crash", &crash},
            {"chime", &chime},     {"purchase", &purchase}, {"refusal", &refusal},       {"rain", &rain}};
}

}  // namespace dl
