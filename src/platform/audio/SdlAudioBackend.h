#pragma once
// The SDL audio device: 48 kHz stereo float, its callback pulling Mixer::mix on SDL's thread.
#include "audio/AudioBackend.h"
#include "audio/Mixer.h"

#include <SDL.h>

#include <memory>

namespace dl {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default output device (starting only SDL's audio subsystem), or logs one line
    // saying why it could not and returns nullptr. The mixer must outlive the back end.
    static std::unique_ptr<SdlAudioBackend> open(Mixer& mixer);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void update(double) override {}
    bool audible() const override { return true; }
    std::string_view name() const override { return "sdl"; }

private:
    SdlAudioBackend(Mixer& mixer) : mixer_(mixer) {}
    static void SDLCALL pull(void* self, Uint8* stream, int bytes);

    Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace dl
