#pragma once
// No sound at all, but the same clock: sources advance with the frame time, one-shots end when
// their length has passed. Positions are advanced arithmetically, no samples are rendered.
#include "audio/AudioBackend.h"
#include "audio/Mixer.h"

namespace dl {

class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(Mixer& mixer) : mixer_(mixer) {}
    void update(double unscaled_dt) override { mixer_.advance(unscaled_dt); }
    bool audible() const override { return false; }
    std::string_view name() const override { return "null"; }

private:
    Mixer& mixer_;
};

}  // namespace dl
