/*
 * Connects the mixer to an SDL output device. open() starts the audio subsystem and the device,
 * then SDL's thread calls pull(), which has the mixer fill each buffer; closing undoes both steps
 * in reverse.
 */
#include "audio/SdlAudioBackend.h"

#include "core/Log.h"

#include <string>

namespace dl {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("audio: no sound device (") + SDL_GetError() +
                 "); carrying on without sound");
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer));
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioBackend::pull;
    // The object lives on the heap, so this pointer stays valid when the unique_ptr is returned.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device really takes.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        log_line(std::string("audio: no sound device (") + SDL_GetError() +
                 "); carrying on without sound");
        // The destructor skips its clean-up while the device id is 0, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; callbacks begin here.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL SdlAudioBackend::pull(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo frame is 8 bytes, so 4096 bytes ask for 512 frames.
    backend->mixer_.mix(reinterpret_cast<float*>(stream),
                        bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace dl
