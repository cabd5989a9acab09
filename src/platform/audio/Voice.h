#pragma once
// One sound source owned by whoever holds the Voice: created with it, destroyed with it.
// A Voice keeps its mixer alive, so it stays safe to use even after the audio system that made
// it has been replaced. An empty Voice (default-constructed or moved from) ignores every call.
#include "audio/Mixer.h"

#include <memory>

namespace dl {

class Voice {
public:
    Voice() = default;
    explicit Voice(std::shared_ptr<Mixer> mixer);
    ~Voice();
    Voice(Voice&& other) noexcept;
    Voice& operator=(Voice&& other) noexcept;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    explicit operator bool() const { return mixer_ && id_; }
    SourceId id() const { return id_; }

    void set_clip(std::shared_ptr<const Clip> clip);
    std::shared_ptr<const Clip> clip() const;
    void set_loop(bool loop);
    bool loop() const;
    void set_volume(float volume);
    float volume() const;
    void set_pitch(float pitch);
    float pitch() const;
    void set_pan(float pan);
    float pan() const;
    void set_mute(bool mute);
    bool mute() const;
    void set_enabled(bool enabled);
    bool enabled() const;
    void play();
    void stop();
    bool is_playing() const;
    double time() const;

private:
    void release();

    std::shared_ptr<Mixer> mixer_;
    SourceId id_;
};

}  // namespace dl
