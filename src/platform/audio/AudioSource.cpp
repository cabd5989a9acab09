/*
 * Drives one mixer voice from the component's fields. sync creates the voice on first use and
 * sends the settings that differ from those last sent; enabling, playing and each late update go
 * through it, so the voice exists and is up to date before it is started.
 */
#include "audio/AudioSource.h"

#include <bit>
#include <cstdint>

#include "audio/AudioSystem.h"
#include "core/Registry.h"

namespace dl {

namespace {
// Bit for bit: -0 and 0 are different settings to pass on.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

void AudioSource::sync() {
    if (!has_voice_) {
        voice_ = audio().make_voice();
        has_voice_ = true;
        // A new voice has been given none of the settings, so all four are sent once.
        sent_ = false;
        bound_clip_.clear();
    }
    // The clip library is asked only when the name changes.
    if (bound_clip_ != clip) {
        voice_.set_clip(clip.empty() ? nullptr : audio().clips().get(clip));
        bound_clip_ = clip;
    }
    if (!sent_ || last_.loop != loop) voice_.set_loop(loop);
    if (!sent_ || !same(last_.volume, volume)) voice_.set_volume(volume);
    if (!sent_ || !same(last_.pitch, pitch)) voice_.set_pitch(pitch);
    if (!sent_ || last_.mute != mute) voice_.set_mute(mute);
    last_ = {loop, volume, pitch, mute};
    sent_ = true;
}

void AudioSource::play() {
    sync();
    voice_.play();
}

void AudioSource::stop() {
    // Stopping a source that has no voice yet does not create one.
    if (has_voice_) voice_.stop();
}

bool AudioSource::is_playing() const { return has_voice_ && voice_.is_playing(); }

void AudioSource::on_enable() {
    sync();
    if (play_on_awake) voice_.play();
}

// A source that is switched off, or whose object is, falls silent.
void AudioSource::on_disable() { stop(); }

}  // namespace dl

DL_COMPONENT_AS(dl::AudioSource, AudioSource) {
    using dl::AudioSource;
    DL_REGISTER_FIELDS(DL_AUDIO_SOURCE_FIELDS);
    // No setter is given: playing is changed through the operations below.
    t.property<bool>("is_playing", [](const AudioSource& s) { return s.is_playing(); }, nullptr);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
}
