#pragma once
// The software mixer: playing sources summed into 48 kHz stereo float output.
//
// Game-side calls (create, set_*, play, ...) and the audio thread's mix() may run at the same
// time. One mutex guards the source table, but mix() holds it only to copy what it needs and to
// write the new positions back; the samples are rendered without it, and mix() never allocates.
#include "audio/Clip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dl {

// Names one source of a Mixer. An empty id (the default) names none; an id whose source was
// destroyed reads as empty too, and every call with it does nothing.
struct SourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SourceId&) const = default;
};

class Mixer {
public:
    static constexpr int kMaxSources = 512;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;
    // Volume and pan changes glide over this many frames instead of clicking.
    static constexpr int kRampFrames = 256;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A new stopped source: no clip, volume 1, pitch 1, pan 0, not looping, unmuted, enabled.
    // Returns an empty id (logged once) when all kMaxSources are taken.
    SourceId create_source();
    void destroy_source(SourceId id);
    bool exists(SourceId id) const;
    int source_count() const;

    // Changing the clip stops the source.
    void set_clip(SourceId id, std::shared_ptr<const Clip> clip);
    std::shared_ptr<const Clip> clip(SourceId id) const;
    void set_loop(SourceId id, bool loop);
    bool loop(SourceId id) const;
    // Clamped to 0..1.
    void set_volume(SourceId id, float volume);
    float volume(SourceId id) const;
    // Playback rate, clamped to kMinPitch..kMaxPitch: 2 plays an octave up in half the time.
    void set_pitch(SourceId id, float pitch);
    float pitch(SourceId id) const;
    // -1 full left .. 0 centre .. 1 full right.
    void set_pan(SourceId id, float pan);
    float pan(SourceId id) const;
    // A muted source keeps playing (its position advances) but is not heard.
    void set_mute(SourceId id, bool mute);
    bool mute(SourceId id) const;
    // A disabled source is frozen: it neither sounds nor advances and reads as not playing;
    // enabling it again carries on where it was.
    void set_enabled(SourceId id, bool enabled);
    bool enabled(SourceId id) const;

    // Starts the clip from its beginning (also when already playing). Without a clip: nothing.
    void play(SourceId id);
    // Stops and rewinds.
    void stop(SourceId id);
    // True from play() until stop() or the end of a one-shot clip, also while paused or muted.
    bool is_playing(SourceId id) const;
    // Playback position in seconds of the clip.
    double time(SourceId id) const;

    // The listener: one volume over everything (0..1) and a pause of all sources, which keep
    // their positions and carry on when it clears. Sources played during the pause wait too.
    void set_master_volume(float volume);
    float master_volume() const;
    void set_paused(bool paused);
    bool paused() const;

    // Renders `frames` stereo frames (interleaved L, R) into `out` and advances every playing
    // source by them. Output is kept within -1..1. Called from one thread at a time.
    void mix(float* out, int frames);
    // Advances every playing source by `seconds` as mix() would, without rendering samples:
    // the clock of a back end that produces no sound.
    void advance(double seconds);

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        std::shared_ptr<const Clip> clip;
        bool loop = false;
        bool mute = false;
        bool enabled = true;
        bool playing = false;
        float volume = 1;
        float pitch = 1;
        float pan = 0;
        double position = 0;  // frames into the clip
        // Bumped by every game-side jump of the position (play, stop, new clip), so that a mix
        // that ran meanwhile does not write back a position from before the jump.
        std::uint32_t serial = 0;
    };
    // What mix() copies out of a slot to render it without the lock.
    struct Job {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
        std::uint32_t serial = 0;
        std::shared_ptr<const Clip> clip;
        bool loop = false;
        double step = 1;
        double position = 0;
        float gain_left = 0;
        float gain_right = 0;
        bool ended = false;
    };
    // Gains heard at the end of the last mix, per slot (audio thread only).
    struct Ramp {
        std::uint32_t generation = 0;
        std::uint32_t serial = 0;
        float left = 0;
        float right = 0;
    };

    Slot* find(SourceId id);
    const Slot* find(SourceId id) const;
    void render(Job& job, float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int alive_count_ = 0;
    float master_volume_ = 1;
    bool paused_ = false;

    std::vector<Job> jobs_;
    std::vector<Ramp> ramps_;
};

}  // namespace dl
