#include <gtest/gtest.h>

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
    auto& src = engine.scene().create_object("Gear").add_component<dl::AudioSource>();
    src.clip = "gear";
    src.pitch = 2;
    src.play();
    const double length = dl::audio().clips().get("gear")->length_seconds();
    const int frames = static_cast<int>(length / 2 / kFrame);
    run(frames - 1);
    EXPECT_TRUE(src.is_playing());
    run(3);
    EXPECT_FALSE(src.is_playing());
}

}  // namespace
