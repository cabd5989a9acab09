#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override { dl::set_audio(std::make_unique<dl::AudioSystem>(dl::AudioOutput::silent)); }
    void TearDown() override { dl::set_audio(nullptr); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.frame(kFrame);
            dl::audio().update(kFrame);
        }
    }
    dl::Engine engine;
};

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsWhenItsObjectIsDeactivated) {
    auto& go = engine.scene().create_object("Engine");
    auto& src = go.add_component<dl::AudioSource>();
    src.clip = "engine";
    src.loop = true;
    src.play_on_awake = true;
    go.set_active(false);
    go.set_active(true);  // on_enable with the configured clip
    run(2);
    EXPECT_TRUE(src.is_playing());
    go.set_active(false);
    EXPECT_FALSE(src.is_playing());
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAtThePitchSet) {
    auto& src = engine.scene().create_object("Crash").add_component<dl::AudioSource>();
    src.clip = "crash";
    src.pitch = 2;
    src.play();
    const double length = dl::audio().clips().get("crash")->length_seconds();
    const int frames = static_cast<int>(length / 2 / kFrame);
    run(frames - 1);
    EXPECT_TRUE(src.is_playing());
    run(3);
    EXPECT_FALSE(src.is_playing());
}

// Loudest sample the mixer makes once a change of volume has settled (it glides to a new volume).
float loudest_next_samples() {
    std::vector<float> out(2 * 4096);
    dl::audio().mixer().mix(out.data(), 3840);
    dl::audio().mixer().mix(out.data(), 256);
    out.resize(2 * 256);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

// A frame passes on only the settings that changed: every change, back and forth, must still
// reach the mixer, and so must a setting made before the source first had a voice.
TEST_F(AudioSourceTest, EverySettingChangedBetweenFramesReachesTheMixer) {
    auto& go = engine.scene().create_object("Engine");
    go.set_active(false);
    auto& src = go.add_component<dl::AudioSource>();
    src.clip = "engine";
    src.loop = true;
    src.volume = 0;
    src.play_on_awake = true;
    go.set_active(true);  // the source's first voice
    engine.frame(kFrame);
    EXPECT_EQ(loudest_next_samples(), 0.0f) << "volume 0 set before the source had a voice";

    struct Case {
        const char* what;
        float volume;
        bool mute;
        bool heard;
    };
    const Case cases[] = {
        {"volume up", 1, false, true},   {"muted", 1, true, false},  {"unmuted", 1, false, true},
        {"volume down", 0, false, false}, {"volume up again", 1, false, true},
    };
    for (const Case& c : cases) {
        src.volume = c.volume;
        src.mute = c.mute;
        engine.frame(kFrame);
        EXPECT_EQ(loudest_next_samples() > 0, c.heard) << c.what;
    }
}

}  // namespace
