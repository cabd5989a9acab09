// The music loop: eight bars at 80 beats a minute (24 s) of I-vi-IV-V in C, with pad chords,
// a bass line, a seeded pentatonic melody whose second half answers the first, and light drums.
// Notes are written into a circular buffer, so tails that run past the end sound at the start
// and the loop has no seam.
#include "audio/SynthTools.h"
#include "audio/SynthesisedClips.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dl {
namespace {

using namespace synth;

// Seconds per beat, and the source of the other lengths: a bar is 3 s, an eighth 0.375 s. All note
// times are computed from the bar and beat number, so rounding to frames does not build up.
constexpr double kBeat = 0.75;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr double kBar = kBeat * kBeatsPerBar;
constexpr double kEighth = kBeat / 2;

// MIDI note numbers, 12 to the octave. The bass is kept apart because it plays in its own
// register, below the three pad notes.
struct Chord {
    int bass;
    std::array<int, 3> notes;
};

constexpr Chord kC{36, {60, 64, 67}};
constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr std::array<Chord, kBars> kProgression{kC, kAm, kF, kG, kAm, kF, kC, kG};

// Interleaved stereo mix in a ring of frames_ frames. Writes add to what is there, so parts can
// overlap freely.
class Track {
public:
    explicit Track(double seconds) : frames_(frames_for(seconds)), s_(static_cast<std::size_t>(frames_ * 2), 0.0f) {}

    struct Envelope {
        double start;
        double length;   // held for this long, then released
        float level;
        // Seconds of linear rise, counted inside the held length. If it is longer than the hold,
        // the note never reaches full level.
        double attack;
        double tau;      // decay while held
        double release;
    };
    struct Tone {
        double hz;
        float pan;       // -1 left .. 1 right
    };

    // Tones sharing one envelope (a chord, or a single note) in one pass over the buffer.
    template <std::size_t N>
    void add(const Wavetable& wave, const Envelope& e, const std::array<Tone, N>& tones) {
        // A tone writes held + fall frames in all, so its release sounds beyond e.length. Rise and
        // fall are at least one frame because both are divisors below.
        const std::int64_t held = frames_for(e.length);
        const std::int64_t rise = std::max<std::int64_t>(1, frames_for(e.attack));
        const std::int64_t fall = std::max<std::int64_t>(1, frames_for(e.release));
        std::array<float, N> left, right;
        std::array<std::uint32_t, N> step, phase{};
        for (std::size_t k = 0; k < N; ++k) {
            // Panning only lowers the far side: at 0.4 the left gets 0.6 of the level and the
            // right all of it, while a centred tone plays at full level on both.
            left[k] = e.level * (tones[k].pan > 0 ? 1.0f - tones[k].pan : 1.0f);
            right[k] = e.level * (tones[k].pan < 0 ? 1.0f + tones[k].pan : 1.0f);
            step[k] = Wavetable::fixed_step(tones[k].hz);
        }
        // The start must not be negative, since the remainder would be too and would index before
        // the buffer.
        std::int64_t at = frames_for(e.start) % frames_;
        const auto put = [&](float env) {
            float l = 0, r = 0;
            for (std::size_t k = 0; k < N; ++k) {
                const float v = wave.at_fixed(phase[k]);
                // Unsigned overflow wraps the phase at a full cycle, so no range check is needed
                // however long the note is.
                phase[k] += step[k];
                l += v * left[k];
                r += v * right[k];
            }
            s_[2 * at] += env * l;
            s_[2 * at + 1] += env * r;
            if (++at == frames_) at = 0;
        };
        Decay decay(e.tau);
        const float rise_step = 1.0f / static_cast<float>(rise);
        float attack = 0;
        float env = 0;
        // The decay already runs during the attack and the two are multiplied. A pad with a 0.4 s
        // attack and tau 6 therefore peaks near 0.94 of its level and has fallen to about 0.61
        // after its 3 s hold.
        for (std::int64_t i = 0; i < held; ++i) {
            attack = std::min(1.0f, attack + rise_step);
            env = attack * decay.next();
            put(env);
        }
        // The release starts from the last held value, whatever the attack and decay left, so
        // there is no jump in level. A hold of zero frames leaves env at 0 and the tone silent.
        const float fall_step = env / static_cast<float>(fall);
        for (std::int64_t i = 0; i < fall; ++i) {
            env = std::max(0.0f, env - fall_step);
            put(env);
        }
    }

    // Noise or swept hits that do not come from a wavetable.
    void add_sample(std::int64_t frame, float left, float right) {
        const std::int64_t at = frame % frames_;
        s_[2 * at] += left;
        s_[2 * at + 1] += right;
    }

    // Hands the buffer over without a copy. Call it last, as the track has no samples to write to
    // afterwards.
    std::vector<float> take() { return std::move(s_); }

private:
    // Must stay declared before s_, whose size is computed from it during construction.
    std::int64_t frames_;
    std::vector<float> s_;
};

void pads(Track& track) {
    const Wavetable pad{1.0f, 0.5f, 0.25f, 0.12f, 0.06f};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& notes = kProgression[bar].notes;
        // Each chord holds for the whole bar and releases over the first 0.8 s of the next, so the
        // changes overlap. The last bar's release wraps round to the first.
        track.add(pad, {bar * kBar, kBar, 0.12f, 0.4, 6.0, 0.8},
                  std::array<Track::Tone, 3>{{{midi_hz(notes[0]), -0.4f},
                                              {midi_hz(notes[1]), 0.0f},
                                              {midi_hz(notes[2]), 0.4f}}});
    }
}

void bass(Track& track) {
    const Wavetable tone{1.0f, 0.6f, 0.2f, 0.1f};
    struct Hit {
        double beat, beats;
        int interval;
    };
    // The beats fill the bar: 1.5 + 0.5 + 1 + 1 = 4. Intervals are semitones above the chord's
    // bass, so over C (36) the bar plays 36, 36, 43, 48: root twice, fifth, octave.
    constexpr std::array<Hit, 4> pattern{{{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 1, 12}}};
    for (int bar = 0; bar < kBars; ++bar) {
        for (const Hit& h : pattern) {
            track.add(tone, {bar * kBar + h.beat * kBeat, h.beats * kBeat * 0.9, 0.35f, 0.01, 0.5, 0.08},
                      std::array<Track::Tone, 1>{{{midi_hz(kProgression[bar].bass + h.interval), 0.0f}}});
        }
    }
}

// Four bars of melody from a seeded walk over the pentatonic scale, landing on chord tones on
// the strong eighths; bars 5-8 repeat the rhythm and the first three bars' notes over the new
// chords' tones, and end on the fifth, leading back to the top.
void melody(Track& track) {
    constexpr std::array<int, 9> scale{72, 74, 76, 79, 81, 84, 86, 88, 91};
    const Wavetable voice{1.0f, 0.4f, 0.2f, 0.08f};
    constexpr int kEighths = kBeatsPerBar * 2;

    // Matches by pitch class, in any octave, and measures distance in scale steps, not semitones.
    // A tie goes to the lower note: from index 4 (81) over C, both 79 and 84 are one step away and
    // index 3 wins. Chord notes outside the scale, such as the F of the F chord, are never chosen.
    const auto nearest_chord_tone = [&](int index, const Chord& chord) {
        int best = index;
        int best_distance = 99;
        for (int i = 0; i < static_cast<int>(scale.size()); ++i) {
            for (int note : chord.notes) {
                if ((scale[i] - note) % 12 == 0 && std::abs(i - index) < best_distance) {
                    best = i;
                    best_distance = std::abs(i - index);
                }
            }
        }
        return best;
    };

    Noise rng(2024);
    std::array<bool, 4 * kEighths> sounds{};
    std::array<int, 4 * kEighths> degree{};
    int index = 4;
    for (int e = 0; e < 4 * kEighths; ++e) {
        // The first eighth of a bar always sounds and, through the short circuit, draws no random
        // number. The tune depends on this exact order of draws, so an added or removed call
        // changes every note after it.
        sounds[e] = e % kEighths == 0 || rng.uniform() < 0.65f;
        // Moves by -2 to 2 scale steps, as uniform() stays below 1. The walk goes on through
        // silent eighths too, so a note after a rest can lie further away.
        index = std::clamp(index + static_cast<int>(rng.uniform() * 5) - 2, 0, static_cast<int>(scale.size()) - 1);
        // The snapped index is also where the walk continues from, which pulls the line back
        // towards the harmony twice a bar.
        if (e % 4 == 0) index = nearest_chord_tone(index, kProgression[e / kEighths]);
        degree[e] = index;
    }

    for (int e = 0; e < kBars * kEighths; ++e) {
        const int source = e % (4 * kEighths);
        if (!sounds[source]) continue;
        const int bar = e / kEighths;
        int d = degree[source];
        // The repeated notes were fitted to the first half's chords, so the strong eighths are
        // fitted again: bar 5 reuses bar 1's notes, chosen over C, but now sits over A minor.
        if (bar >= 4 && e % 4 == 0) d = nearest_chord_tone(d, kProgression[bar]);
        if (bar == kBars - 1 && e % kEighths >= 4) d = 3;  // G, the fifth
        // Eighths until the next sounding one, at most 3, so a note fills the rests after it. A
        // gap of 2 holds for 2 * 0.375 * 0.85 = 0.6375 s. The search wraps because the rhythm
        // repeats every four bars.
        int gap = 1;
        while (gap < 3 && !sounds[(source + gap) % (4 * kEighths)]) ++gap;
        track.add(voice, {e * kEighth, gap * kEighth * 0.85, 0.16f, 0.01, 0.6, 0.12},
                  std::array<Track::Tone, 1>{{{midi_hz(scale[d]), 0.2f}}});
    }
}

void drums(Track& track) {
    // Snares and hats draw from this one sequence in turn, so changing the length of either hit
    // alters the noise in all later ones.
    Noise noise(77);
    LowPass hat_body(6000), snare_body(3000);
    const std::int64_t kick_frames = frames_for(0.3);
    const std::int64_t hat_frames = frames_for(0.05);
    const std::int64_t snare_frames = frames_for(0.2);
    for (int beat = 0; beat < kBars * kBeatsPerBar; ++beat) {
        const std::int64_t at = frames_for(beat * kBeat);
        if (beat % 2 == 0) {
            Decay env(0.12, 0.4f);
            double phase = 0;
            for (std::int64_t i = 0; i < kick_frames; ++i) {
                // Pitch falls from 100 Hz towards 45 Hz, reaching about 65 Hz after 0.04 s. Adding
                // up the phase in cycles keeps the wave continuous while the frequency moves.
                phase += (45.0 + 55.0 * std::exp(-static_cast<double>(i) / kRate / 0.04)) / kRate;
                const float v = env.next() * sine(phase);
                track.add_sample(at + i, v, v);
            }
        } else {
            Decay env(0.06, 0.12f);
            for (std::int64_t i = 0; i < snare_frames; ++i) {
                const float v = env.next() * (snare_body(noise.next()) +
                                              0.5f * sine(180.0 * static_cast<double>(i) / kRate));
                track.add_sample(at + i, v, v);
            }
        }
        // Off-beat hats, alternating sides.
        const std::int64_t off = frames_for(beat * kBeat + kEighth);
        const float pan = beat % 2 ? 0.3f : -0.3f;
        Decay env(0.015, 0.06f);
        for (std::int64_t i = 0; i < hat_frames; ++i) {
            const float white = noise.next();
            // Noise less its low-passed copy leaves the part above roughly 6 kHz, a thin tick.
            const float v = env.next() * (white - hat_body(white));
            track.add_sample(off + i, v * (pan > 0 ? 1.0f - pan : 1.0f), v * (pan < 0 ? 1.0f + pan : 1.0f));
        }
    }
}

}  // namespace

// The parts only add to the track, so their levels matter relative to each other and the final
// peak is set once, after the last of them. No crossfade is needed, as the ring already joins end
// to start.
std::shared_ptr<const Clip> synthesise_music_clip() {
    Track track(kBars * kBar);
    pads(track);
    bass(track);
    melody(track);
    drums(track);
    auto s = track.take();
    normalise(s, 0.7f);
    return make_clip("music", 2, std::move(s));
}

}  // namespace dl
