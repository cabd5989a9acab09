#pragma once
// A sound held in memory: 48 kHz float samples, mono or stereo (interleaved).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dl {

inline constexpr int kAudioSampleRate = 48000;

class Clip {
public:
    // `samples` holds frames × channels values; channels is 1 or 2. Throws std::invalid_argument
    // naming the clip when the channel count or the sample count does not fit.
    Clip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    double length_seconds() const { return static_cast<double>(frames_) / kAudioSampleRate; }
    std::span<const float> samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    std::int64_t frames_;
    std::vector<float> samples_;
};

}  // namespace dl
