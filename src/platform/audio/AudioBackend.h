#pragma once
// Where the mixer's output goes. The frame loop calls update() once per frame with the real
// (unscaled) frame time; a device back end pulls the mixer on its own thread instead.
#include <string_view>

namespace dl {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void update(double unscaled_dt) = 0;
    // True when the output reaches a sound device.
    virtual bool audible() const = 0;
    virtual std::string_view name() const = 0;
};

}  // namespace dl
