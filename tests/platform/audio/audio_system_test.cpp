/*
 * Checks how AudioSystem falls back when no device opens, how update moves playback on, and how a
 * Voice holds one of the mixer's limited sources. The device tests choose SDL's driver through the
 * environment before they build a system; the others step time by the seconds they pass to update.
 * audio and set_audio share one system for the whole process, so the test that replaces it clears
 * it again at the end.
 */
#include "AudioTestClips.h"
#include "audio/AudioSystem.h"
#include "audio/SdlAudioBackend.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/LogCapture.h"

namespace dl {
namespace {

// Points SDL at one audio driver for the test and collects the log lines.
class AudioDriver : public testing::Test {
protected:
    test::LogCapture log;
    // Refers into log, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::vector<std::string>& lines = log.lines;

    // Call this before building the AudioSystem, since SDL reads the variable when it opens its
    // audio.
    void use_driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDriver, DummyDeviceOpensAndRunsSilently) {
    use_driver("dummy");
    AudioSystem system(AudioOutput::device);
    EXPECT_EQ(system.backend().name(), "sdl");
    EXPECT_TRUE(system.backend().audible());
    Voice voice = system.make_voice();
    voice.set_clip(system.clips().get("engine"));
    voice.set_loop(true);
    voice.play();
    system.update(0.016);
    EXPECT_TRUE(voice.is_playing());
    EXPECT_TRUE(lines.empty());
}

TEST_F(AudioDriver, MissingDeviceFallsBackToSilenceWithOneLine) {
    use_driver("no_such_driver");
    AudioSystem system(AudioOutput::device);
    EXPECT_EQ(system.backend().name(), "null");
    EXPECT_FALSE(system.backend().audible());
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match only at the start, so this checks a prefix and leaves the
    // rest of the line free.
    EXPECT_EQ(lines[0].rfind("audio: no sound device", 0), 0u) << lines[0];

    // Still a working clock.
    Voice voice = system.make_voice();
    // 4800 frames at 48000 a second last 0.1 s: the first update stops halfway, the second reaches
    // 0.101 s, just past the end.
    voice.set_clip(test::constant_clip(4800));
    voice.play();
    system.update(0.05);
    EXPECT_TRUE(voice.is_playing());
    system.update(0.051);
    EXPECT_FALSE(voice.is_playing());
}

TEST(AudioSystem, CurrentSystemIsSilentUntilReplaced) {
    set_audio(nullptr);
    AudioSystem& first = audio();
    EXPECT_EQ(first.backend().name(), "null");
    EXPECT_NE(first.clips().find("music"), nullptr);
    EXPECT_EQ(&audio(), &first);

    auto replacement = std::make_unique<AudioSystem>();
    // Taken before the move, which leaves replacement empty.
    AudioSystem* installed = replacement.get();
    // Holding the returned system keeps first alive for the comparison below.
    auto old = set_audio(std::move(replacement));
    EXPECT_EQ(old.get(), &first);
    EXPECT_EQ(&audio(), installed);
    set_audio(nullptr);
}

TEST(AudioSystem, ListenerPauseAndVolumeReachTheMixer) {
    AudioSystem system;
    Voice voice = system.make_voice();
    voice.set_clip(test::constant_clip(4800));
    voice.play();
    system.set_paused(true);
    system.set_master_volume(0.3f);
    // Ten times the clip's length: were time running, the voice would have ended. The same step
    // ends it once the pause is lifted.
    system.update(1.0);
    EXPECT_TRUE(voice.is_playing());
    EXPECT_EQ(voice.time(), 0.0);
    EXPECT_FLOAT_EQ(system.mixer().master_volume(), 0.3f);
    system.set_paused(false);
    system.update(1.0);
    EXPECT_FALSE(voice.is_playing());
}

TEST(Voice, OwnsItsSourceAndMovesIt) {
    AudioSystem system;
    {
        Voice a = system.make_voice();
        EXPECT_TRUE(a);
        EXPECT_EQ(system.mixer().source_count(), 1);
        Voice b = std::move(a);
        EXPECT_FALSE(a);
        a.play();  // an empty voice ignores calls
        EXPECT_FALSE(a.is_playing());
        EXPECT_EQ(system.mixer().source_count(), 1);
        // The new source exists before the assignment lets the old one go, so the count ends at 1
        // and not 2.
        b = system.make_voice();  // the old source goes
        EXPECT_EQ(system.mixer().source_count(), 1);
    }
    EXPECT_EQ(system.mixer().source_count(), 0);
}

TEST(Voice, OutlivingItsAudioSystemIsSafe) {
    auto system = std::make_unique<AudioSystem>();
    Voice voice = system->make_voice();
    voice.set_clip(system->clips().get("crash"));
    // The voice must itself keep alive whatever play reaches, since its maker is gone from here
    // on.
    system.reset();
    voice.play();
    EXPECT_TRUE(voice.is_playing());
}

TEST(Voice, RunningOutOfSourcesGivesEmptyVoicesAndOneLine) {
    std::vector<std::string> lines;
    const auto previous = set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    // The message appears once per process, so an earlier use would otherwise swallow it.
    reset_log_once();
    AudioSystem system;
    std::vector<Voice> voices;
    for (int i = 0; i < Mixer::kMaxSources; ++i) voices.push_back(system.make_voice());
    Voice extra = system.make_voice();
    Voice another = system.make_voice();
    // The sink refers to the local lines, so it must be gone before they are.
    set_log_sink(previous);
    EXPECT_TRUE(voices.back());
    EXPECT_FALSE(extra);
    EXPECT_FALSE(another);
    EXPECT_EQ(lines.size(), 1u);
    // Destroying a voice gives its source back, so the next make_voice succeeds.
    voices.pop_back();
    EXPECT_TRUE(system.make_voice());
}

}  // namespace
}  // namespace dl
