#pragma once
// A sound source in the scene: one voice of the mixer playing a named built-in clip. The fields
// are the source's settings; they reach the mixer at once through play() and every frame after.
#include <string>

#include "audio/Voice.h"
#include "core/Component.h"
#include "core/FieldList.h"

namespace dl {

#define DL_AUDIO_SOURCE_FIELDS(FIELD)                                                   \
    FIELD(std::string, clip) /* a name from the clip library ("engine", "skid", ...) */ \
    FIELD(bool, loop, false)                                                            \
    FIELD(float, volume, 1)                                                             \
    FIELD(float, pitch, 1)                                                              \
    FIELD(bool, mute, false)                                                            \
    FIELD(bool, play_on_awake, false)

class AudioSource final : public Component {
public:
    DL_FIELDS(DL_AUDIO_SOURCE_FIELDS)

    void play();
    void stop();
    bool is_playing() const;
    // Applies the fields to the voice now (also done every frame).
    void sync();

    void on_enable() override;
    void on_disable() override;
    void late_update() override { sync(); }
    void on_destroy() override {
        voice_ = Voice();
        has_voice_ = false;
    }

private:
    // The settings the voice was last given, so a frame sends only what changed (each send
    // takes the mixer's lock). Compared bit for bit; `sent_` is false until a voice has them.
    struct Sent {
        bool loop = false;
        float volume = 0;
        float pitch = 0;
        bool mute = false;
    };

    Voice voice_;
    std::string bound_clip_;
    bool has_voice_ = false;
    bool sent_ = false;
    Sent last_;
};

}  // namespace dl
