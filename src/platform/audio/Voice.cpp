/*
 * Ties the life of one mixer source to a C++ object and forwards playback calls to it. The
 * constructor creates the source, moves pass it on, and release() destroys it from both the
 * destructor and move assignment. Each forwarding call checks mixer_ first, so on an empty Voice
 * setters do nothing and getters return a neutral value.
 */
#include "audio/Voice.h"

#include <utility>

namespace dl {

// A null mixer is accepted and gives an empty Voice.
Voice::Voice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    if (mixer_) id_ = mixer_->create_source();
}

Voice::~Voice() { release(); }

// The id is cleared in the other Voice so that only one of them destroys the source.
Voice::Voice(Voice&& other) noexcept
    : mixer_(std::move(other.mixer_)), id_(std::exchange(other.id_, SourceId{})) {}

Voice& Voice::operator=(Voice&& other) noexcept {
    // Without this check, assigning a Voice to itself would destroy its own source.
    if (this != &other) {
        release();
        mixer_ = std::move(other.mixer_);
        id_ = std::exchange(other.id_, SourceId{});
    }
    return *this;
}

// The source must go before the mixer reference, which may be the last one. Both members end up
// empty, so a second call does nothing.
void Voice::release() {
    if (mixer_ && id_) mixer_->destroy_source(id_);
    mixer_.reset();
    id_ = {};
}

void Voice::set_clip(std::shared_ptr<const Clip> clip) {
    if (mixer_) mixer_->set_clip(id_, std::move(clip));
}
std::shared_ptr<const Clip> Voice::clip() const { return mixer_ ? mixer_->clip(id_) : nullptr; }
void Voice::set_loop(bool loop) {
    if (mixer_) mixer_->set_loop(id_, loop);
}
bool Voice::loop() const { return mixer_ && mixer_->loop(id_); }
void Voice::set_volume(float volume) {
    if (mixer_) mixer_->set_volume(id_, volume);
}
float Voice::volume() const { return mixer_ ? mixer_->volume(id_) : 0.0f; }
void Voice::set_pitch(float pitch) {
    if (mixer_) mixer_->set_pitch(id_, pitch);
}
// An empty Voice reports 1, the unchanged pitch, not 0.
float Voice::pitch() const { return mixer_ ? mixer_->pitch(id_) : 1.0f; }
void Voice::set_pan(float pan) {
    if (mixer_) mixer_->set_pan(id_, pan);
}
float Voice::pan() const { return mixer_ ? mixer_->pan(id_) : 0.0f; }
void Voice::set_mute(bool mute) {
    if (mixer_) mixer_->set_mute(id_, mute);
}
bool Voice::mute() const { return mixer_ && mixer_->mute(id_); }
void Voice::set_enabled(bool enabled) {
    if (mixer_) mixer_->set_enabled(id_, enabled);
}
bool Voice::enabled() const { return mixer_ && mixer_->enabled(id_); }
void Voice::play() {
    if (mixer_) mixer_->play(id_);
}
void Voice::stop() {
    if (mixer_) mixer_->stop(id_);
}
bool Voice::is_playing() const { return mixer_ && mixer_->is_playing(id_); }
double Voice::time() const { return mixer_ ? mixer_->time(id_) : 0.0; }

}  // namespace dl
