/*
 * Takes ownership of a sound's samples and refuses a channel or sample count that does not fit, so
 * a constructed clip holds whole frames.
 */
#include "audio/Clip.h"

#include <stdexcept>

namespace dl {

Clip::Clip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frames_(0), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("audio clip \"" + name_ + "\": " + std::to_string(channels_) +
                                    " channels (only mono or stereo)");
    }
    // The channel check above comes first, which rules out a division by zero here.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip \"" + name_ + "\": " +
                                    std::to_string(samples_.size()) +
                                    " samples do not make whole stereo frames");
    }
    // Ten stereo samples make 5 frames.
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

}  // namespace dl
