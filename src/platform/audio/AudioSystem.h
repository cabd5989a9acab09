#pragma once
// The audio of the running program: one mixer, its back end and the built-in clips.
//
//   dl::set_audio(std::make_unique<dl::AudioSystem>(dl::AudioOutput::device));
//   dl::Voice engine = dl::audio().make_voice();
//   engine.set_clip(dl::audio().clips().get("engine"));
//   ...
//   dl::audio().update(unscaled_dt);  // once per frame
#include "audio/AudioBackend.h"
#include "audio/ClipLibrary.h"
#include "audio/Mixer.h"
#include "audio/Voice.h"

#include <memory>

namespace dl {

enum class AudioOutput {
    silent,  // the null back end
    device,  // the SDL device, or silent when there is none (logged once)
};

class AudioSystem {
public:
    explicit AudioSystem(AudioOutput output = AudioOutput::silent);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& mixer() { return *mixer_; }
    const std::shared_ptr<Mixer>& shared_mixer() const { return mixer_; }
    const ClipLibrary& clips() const { return clips_; }
    AudioBackend& backend() { return *backend_; }

    Voice make_voice() { return Voice(mixer_); }
    void update(double unscaled_dt) { backend_->update(unscaled_dt); }

    // The listener.
    void set_master_volume(float volume) { mixer_->set_master_volume(volume); }
    float master_volume() const { return mixer_->master_volume(); }
    void set_paused(bool paused) { mixer_->set_paused(paused); }
    bool paused() const { return mixer_->paused(); }

private:
    std::shared_ptr<Mixer> mixer_;
    ClipLibrary clips_;
    std::unique_ptr<AudioBackend> backend_;  // last member: stops pulling the mixer first
};

// The current audio system, a silent one until set_audio installs another. Game thread only.
AudioSystem& audio();
// Makes `system` current (nullptr: a fresh silent one on next use); returns the previous one.
std::unique_ptr<AudioSystem> set_audio(std::unique_ptr<AudioSystem> system);

}  // namespace dl
