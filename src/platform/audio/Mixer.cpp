/*
 * Keeps a fixed table of sources and sums the playing ones into a stereo buffer. Game calls change
 * a slot under the mutex; mix() copies the audible state into jobs, renders them unlocked, then
 * writes positions back to slots that have not jumped or changed owner meanwhile. Generations tell
 * successive owners of a slot apart, and serials tell successive starts apart. advance() moves the
 * same positions without rendering, so a mixer should be driven by one or the other.
 */
#include "audio/Mixer.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dl {
namespace {

// Full scale is reached smoothly above the knee instead of clipping hard.
float soft_clip(float x) {
    // The curve meets the straight part with slope 1, so there is no kink at the knee. An input of
    // 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95, and larger inputs approach 1.
    constexpr float knee = 0.8f;
    constexpr float width = 1.0f - knee;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    // NaN fails the comparison above and lands here; it becomes silence instead of reaching the
    // output.
    if (std::isnan(a)) return 0.0f;
    return std::copysign(knee + width * std::tanh((a - knee) / width), x);
}

// A setter given NaN or infinity keeps the old value and says so once.
bool usable(float value, const char* what) {
    if (std::isfinite(value)) return true;
    log_once(std::string("audio.nonfinite.") + what,
             std::string("audio: a sound source ") + what + " that is not a number was ignored");
    return false;
}

// Panning only lowers the far side: pan 0.25 gives left 0.75 and right 1. A stereo clip is
// therefore balanced, with neither channel moved across to the other side.
float left_gain(float pan) { return pan > 0 ? 1.0f - pan : 1.0f; }
float right_gain(float pan) { return pan < 0 ? 1.0f + pan : 1.0f; }

}  // namespace

// Jobs and ramps get one entry per slot up front, so mix() has no need to grow them.
Mixer::Mixer() : slots_(kMaxSources), jobs_(kMaxSources), ramps_(kMaxSources) {
    free_.reserve(kMaxSources);
    // Pushed in reverse so that index 0 is the first to be handed out from the back.
    for (int i = kMaxSources - 1; i >= 0; --i) free_.push_back(static_cast<std::uint32_t>(i));
}

Mixer::Slot* Mixer::find(SourceId id) {
    // The generation must match as well as the index, since a slot is reused after its source is
    // destroyed. The caller must hold the mutex for as long as it uses the pointer.
    if (!id || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const Mixer::Slot* Mixer::find(SourceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

SourceId Mixer::create_source() {
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            const std::uint32_t index = free_.back();
            free_.pop_back();
            Slot& slot = slots_[index];
            // These two counters survive the reset below. Starting them over could make an old id,
            // or a job still being rendered, match the new source.
            const std::uint32_t generation = slot.generation;
            const std::uint32_t serial = slot.serial + 1;
            slot = Slot{};
            slot.generation = generation;
            slot.serial = serial;
            slot.alive = true;
            ++alive_count_;
            return {index, generation};
        }
    }
    // Logged after the lock's scope has closed, so the audio thread does not wait for the log.
    log_once("audio.sources_full", "audio: all " + std::to_string(kMaxSources) +
                                       " sound sources are in use; a new one stays silent");
    return {};
}

void Mixer::destroy_source(SourceId id) {
    // Declared before the lock and so destroyed after it: if this was the last reference, the
    // samples are freed with the mutex released.
    std::shared_ptr<const Clip> released;
    std::lock_guard lock(mutex_);
    Slot* slot = find(id);
    if (!slot) return;
    released = std::move(slot->clip);
    slot->alive = false;
    slot->playing = false;
    // Skips 0 on wrap-around, because generation 0 marks an empty id: 4294967295 is followed by 1.
    slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
    free_.push_back(id.index);
    --alive_count_;
}

bool Mixer::exists(SourceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

int Mixer::source_count() const {
    std::lock_guard lock(mutex_);
    return alive_count_;
}

void Mixer::set_clip(SourceId id, std::shared_ptr<const Clip> clip) {
    std::lock_guard lock(mutex_);
    Slot* slot = find(id);
    if (!slot) return;
    // The swap leaves the old clip in the parameter, which outlives the lock, so it too is
    // released outside the mutex.
    slot->clip.swap(clip);
    slot->playing = false;
    slot->position = 0;
    ++slot->serial;
}

std::shared_ptr<const Clip> Mixer::clip(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot ? slot->clip : nullptr;
}

void Mixer::set_loop(SourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->loop = loop;
}

bool Mixer::loop(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot && slot->loop;
}

void Mixer::set_volume(SourceId id, float volume) {
    if (!usable(volume, "volume")) return;
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->volume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::volume(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot ? slot->volume : 0.0f;
}

void Mixer::set_pitch(SourceId id, float pitch) {
    if (!usable(pitch, "pitch")) return;
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

float Mixer::pitch(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot ? slot->pitch : 1.0f;
}

void Mixer::set_pan(SourceId id, float pan) {
    if (!usable(pan, "pan")) return;
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->pan = std::clamp(pan, -1.0f, 1.0f);
}

float Mixer::pan(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot ? slot->pan : 0.0f;
}

void Mixer::set_mute(SourceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->mute = mute;
}

bool Mixer::mute(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot && slot->mute;
}

void Mixer::set_enabled(SourceId id, bool enabled) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = find(id)) slot->enabled = enabled;
}

bool Mixer::enabled(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot && slot->enabled;
}

void Mixer::play(SourceId id) {
    std::lock_guard lock(mutex_);
    Slot* slot = find(id);
    if (!slot || !slot->clip) return;
    slot->playing = true;
    slot->position = 0;
    // Besides rejecting a stale write-back, the new serial makes render() start at the current
    // gain instead of gliding from the previous playback's.
    ++slot->serial;
}

void Mixer::stop(SourceId id) {
    std::lock_guard lock(mutex_);
    Slot* slot = find(id);
    if (!slot) return;
    slot->playing = false;
    slot->position = 0;
    ++slot->serial;
}

bool Mixer::is_playing(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    // The playing flag itself survives disabling, which is how an enabled source carries on.
    return slot && slot->playing && slot->enabled;
}

double Mixer::time(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = find(id);
    return slot ? slot->position / kAudioSampleRate : 0.0;
}

void Mixer::set_master_volume(float volume) {
    if (!usable(volume, "master volume")) return;
    std::lock_guard lock(mutex_);
    master_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::master_volume() const {
    std::lock_guard lock(mutex_);
    return master_volume_;
}

void Mixer::set_paused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const double frames = seconds * kAudioSampleRate;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Slot& slot : slots_) {
        if (!slot.alive || !slot.playing || !slot.enabled || !slot.clip) continue;
        const auto length = static_cast<double>(slot.clip->frames());
        // Half a second at pitch 2 moves 24000 * 2 = 48000 clip frames.
        slot.position += frames * slot.pitch;
        if (slot.position < length) continue;
        if (slot.loop && length > 0) {
            // Keeps the overshoot so the loop stays in time: position 50000 in a 48000-frame clip
            // becomes 2000. An empty clip ends instead, as there is no length to wrap by.
            slot.position = std::fmod(slot.position, length);
        } else {
            slot.playing = false;
            slot.position = 0;
        }
    }
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    // Cleared before the pause check, so a paused mixer delivers silence and not old buffer
    // contents.
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);

    std::size_t job_count = 0;
    {
        std::lock_guard lock(mutex_);
        if (paused_) return;
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            const Slot& slot = slots_[i];
            if (!slot.alive || !slot.playing || !slot.enabled || !slot.clip) continue;
            Job& job = jobs_[job_count++];
            job.index = i;
            job.generation = slot.generation;
            job.serial = slot.serial;
            // This reference keeps the samples alive if the game swaps the clip or destroys the
            // source during rendering.
            job.clip = slot.clip;
            job.loop = slot.loop;
            // Clips and output share one sample rate, so the pitch is directly the clip frames
            // moved per output frame.
            job.step = slot.pitch;
            job.position = slot.position;
            // A muted source is still rendered, at zero gain, so its position advances.
            const float gain = slot.mute ? 0.0f : slot.volume * master_volume_;
            job.gain_left = gain * left_gain(slot.pan);
            job.gain_right = gain * right_gain(slot.pan);
            job.ended = false;
        }
    }

    for (std::size_t j = 0; j < job_count; ++j) render(jobs_[j], out, frames);

    {
        std::lock_guard lock(mutex_);
        for (std::size_t j = 0; j < job_count; ++j) {
            const Job& job = jobs_[j];
            Slot& slot = slots_[job.index];
            // If play() rewound the source while it was being rendered, its serial has moved on
            // and the position computed here is dropped; the rewind to 0 stands.
            if (!slot.alive || slot.generation != job.generation || slot.serial != job.serial) {
                continue;
            }
            if (job.ended) {
                slot.playing = false;
                slot.position = 0;
            } else {
                slot.position = job.position;
            }
        }
    }
    // Without this, an idle job entry would keep its clip in memory until the entry was used
    // again.
    for (std::size_t j = 0; j < job_count; ++j) jobs_[j].clip.reset();

    // Applied to the finished sum: two sources at 0.7 add up to 1.4, which comes out just under 1.
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) out[i] = soft_clip(out[i]);
}

void Mixer::render(Job& job, float* out, int frames) {
    const Clip& clip = *job.clip;
    const std::int64_t length = clip.frames();
    const auto end = static_cast<double>(length);
    const float* samples = clip.samples().data();
    const bool stereo = clip.channels() == 2;

    // A source heard in the last mix glides from the gain it had to the new one.
    Ramp& ramp = ramps_[job.index];
    // A new source or a restart has no earlier gain to glide from, so it begins at its target.
    if (ramp.generation != job.generation || ramp.serial != job.serial) {
        ramp = {job.generation, job.serial, job.gain_left, job.gain_right};
    }
    const bool gliding = ramp.left != job.gain_left || ramp.right != job.gain_right;
    // A short buffer completes the glide within itself: 100 frames give 100 steps, while 512
    // frames give 256 steps and then a steady gain.
    const int ramp_frames = gliding ? std::min(frames, kRampFrames) : 0;
    const float step_left = gliding ? (job.gain_left - ramp.left) / ramp_frames : 0.0f;
    const float step_right = gliding ? (job.gain_right - ramp.right) / ramp_frames : 0.0f;
    float gain_left = ramp.left;
    float gain_right = ramp.right;

    double position = job.position;
    for (int i = 0; i < frames; ++i) {
        // Checked before any sample is read, so an empty clip is never indexed, and a step of
        // several frames past the end wraps first.
        if (position >= end) {
            if (!job.loop || length == 0) {
                job.ended = true;
                break;
            }
            position = std::fmod(position, end);
        }
        // Position 10.25 reads frames 10 and 11 and blends them 0.75 to 0.25.
        const auto index = static_cast<std::int64_t>(position);
        const auto frac = static_cast<float>(position - static_cast<double>(index));
        // A loop reads on into its start; a one-shot holds its last sample.
        const std::int64_t next = index + 1 < length ? index + 1 : (job.loop ? 0 : index);
        if (i < ramp_frames) {
            gain_left += step_left;
            gain_right += step_right;
        } else {
            // Sets the exact target, dropping rounding left over from the added steps.
            gain_left = job.gain_left;
            gain_right = job.gain_right;
        }
        float left, right;
        if (stereo) {
            const float* a = samples + 2 * index;
            const float* b = samples + 2 * next;
            left = a[0] + (b[0] - a[0]) * frac;
            right = a[1] + (b[1] - a[1]) * frac;
        } else {
            const float a = samples[index];
            left = right = a + (samples[next] - a) * frac;
        }
        out[2 * i] += left * gain_left;
        out[2 * i + 1] += right * gain_right;
        position += job.step;
    }
    // Settles an end reached exactly with the buffer: a 512-frame one-shot at pitch 1 ends in its
    // 512-frame mix, not one mix later. A loop's stored position stays below the clip's length.
    if (!job.ended && position >= end) {
        if (job.loop && length > 0) {
            position = std::fmod(position, end);
        } else {
            job.ended = true;
        }
    }
    job.position = position;
    ramp.left = job.gain_left;
    ramp.right = job.gain_right;
}

}  // namespace dl
