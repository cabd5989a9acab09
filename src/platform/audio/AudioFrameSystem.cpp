// Starts the audio system for the run (the sound device in a window, silence when headless) and
// advances it once a frame.
#include "audio/AudioSystem.h"
#include "core/Modules.h"

namespace dl {
namespace {

class AudioFrameSystem final : public System {
public:
    explicit AudioFrameSystem(bool headless) {
        set_audio(std::make_unique<AudioSystem>(headless ? AudioOutput::silent : AudioOutput::device));
    }
    ~AudioFrameSystem() override { set_audio(nullptr); }
    void end_frame() override { audio().update(engine_time_step()); }

private:
    static double engine_time_step() {
        const Engine* e = Engine::current();
        return e ? e->time().unscaled_delta : 0.0;
    }
};

}  // namespace
}  // namespace dl

DL_SYSTEM_FACTORY(audio) { return std::make_unique<dl::AudioFrameSystem>(options.headless); }
