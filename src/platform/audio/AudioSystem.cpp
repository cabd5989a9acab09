#include "audio/AudioSystem.h"

#include "audio/NullAudioBackend.h"
#include "audio/SdlAudioBackend.h"

namespace dl {
namespace {

std::unique_ptr<AudioSystem>& current() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}

}  // namespace

AudioSystem::AudioSystem(AudioOutput output)
    : mixer_(std::make_shared<Mixer>()), clips_(ClipLibrary::standard()) {
    // The clips are made off the frame's thread while the game starts and loads its first scene;
    // one asked for before its turn is made on the spot, once.
    clips_.make_rest_in_background();
    if (output == AudioOutput::device) backend_ = SdlAudioBackend::open(*mixer_);
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>(*mixer_);
}

AudioSystem::~AudioSystem() { backend_.reset(); }

AudioSystem& audio() {
    auto& system = current();
    if (!system) system = std::make_unique<AudioSystem>();
    return *system;
}

std::unique_ptr<AudioSystem> set_audio(std::unique_ptr<AudioSystem> system) {
    auto previous = std::move(current());
    current() = std::move(system);
    return previous;
}

}  // namespace dl
