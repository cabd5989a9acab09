// The life of a source (playing, ending, pausing, muting, looping) is the same whether time
// passes by mixing samples or through the null back end's clock; every test runs on both.
#include "AudioTestClips.h"
#include "audio/Mixer.h"
#include "audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/Cases.h"

namespace dl {
namespace {

// Checks when a source plays, holds its position, wraps or ends, with the same expectations for
// two ways of passing time. The Clock parameter picks the way, and run() turns a count of output
// frames into either mix() calls or null back end updates on the same mixer. Tests advance by
// fractions of the fixture clip's length and then read is_playing() and time(). The SourceIds
// tests at the end need no clock and check ids and setters directly.
enum class Clock { mixing, null_backend };
// Googletest prints the parameter through this operator when a test fails.
std::ostream& operator<<(std::ostream& os, Clock c) { return os << (c == Clock::mixing ? "Mixing" : "NullBackend"); }

class SourceState : public testing::TestWithParam<Clock> {
protected:
    static constexpr std::int64_t kLength = 4800;  // 0.1 s

    // Declared first because the back end and the source below are both initialised from it.
    Mixer mixer;
    NullAudioBackend null_backend{mixer};
    std::shared_ptr<const Clip> clip = test::constant_clip(kLength);
    SourceId source = mixer.create_source();

    void SetUp() override { mixer.set_clip(source, clip); }

    // Lets `frames` output frames pass, in uneven pieces as a device or a frame loop would.
    void run(std::int64_t frames) {
        // Room for 700 stereo frames, the largest piece. A run of 4792 frames becomes six pieces
        // of 700 and one of 592.
        std::vector<float> out(2 * 700);
        while (frames > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(frames, 700));
            if (GetParam() == Clock::mixing) {
                mixer.mix(out.data(), n);
            } else {
                // The back end takes seconds, not frames, so positions build up from rounded
                // fractions and are compared with a small tolerance.
                null_backend.update(static_cast<double>(n) / kAudioSampleRate);
            }
            frames -= n;
        }
    }
    double seconds(std::int64_t frames) const { return static_cast<double>(frames) / kAudioSampleRate; }
};

TEST_P(SourceState, OneShotStopsWhenItsClipEnds) {
    mixer.play(source);
    // The checks stand 8 frames to either side of the end, at 4792 and 4808, so rounding cannot
    // decide the result.
    run(kLength - 8);
    EXPECT_TRUE(mixer.is_playing(source));
    EXPECT_NEAR(mixer.time(source), seconds(kLength - 8), 1e-6);
    run(16);
    EXPECT_FALSE(mixer.is_playing(source));
    // A one-shot that ended reads as rewound, not as standing at its last frame.
    EXPECT_EQ(mixer.time(source), 0.0);
}

TEST_P(SourceState, PitchScalesHowLongAOneShotLasts) {
    for (const float pitch : {0.5f, 1.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE(pitch);
        mixer.set_pitch(source, pitch);
        // The source ended in the round before, so play() starts it again from the beginning at
        // the new pitch.
        mixer.play(source);
        // Output frames needed for the whole clip: 4800 / 1.5 = 3200, and 9600 at pitch 0.5.
        const auto lasts = static_cast<std::int64_t>(kLength / pitch);
        run(lasts - 8);
        EXPECT_TRUE(mixer.is_playing(source));
        run(16);
        EXPECT_FALSE(mixer.is_playing(source));
    }
}

TEST_P(SourceState, GlobalPauseHoldsSourcesAndTheyCarryOn) {
    mixer.play(source);
    run(kLength / 2);
    mixer.set_paused(true);
    const SourceId late = mixer.create_source();
    mixer.set_clip(late, clip);
    mixer.play(late);  // started during the pause: waits too

    // Ten clip lengths would finish both sources if the pause let any time through.
    run(10 * kLength);
    EXPECT_TRUE(mixer.is_playing(source));
    EXPECT_TRUE(mixer.is_playing(late));
    EXPECT_NEAR(mixer.time(source), seconds(kLength / 2), 1e-6);
    EXPECT_EQ(mixer.time(late), 0.0);

    mixer.set_paused(false);
    // The first source had half its clip left and ends; the late one starts from zero and has
    // reached frame 2408.
    run(kLength / 2 + 8);
    EXPECT_FALSE(mixer.is_playing(source));
    EXPECT_TRUE(mixer.is_playing(late));
    EXPECT_NEAR(mixer.time(late), seconds(kLength / 2 + 8), 1e-6);
}

TEST_P(SourceState, MutedSourceKeepsPlayingAndEnds) {
    mixer.set_mute(source, true);
    mixer.play(source);
    run(kLength / 2);
    EXPECT_TRUE(mixer.is_playing(source));
    EXPECT_NEAR(mixer.time(source), seconds(kLength / 2), 1e-6);
    run(kLength / 2 + 8);
    EXPECT_FALSE(mixer.is_playing(source));
}

TEST_P(SourceState, LoopWrapsAndNeverEnds) {
    mixer.set_loop(source, true);
    mixer.set_pitch(source, 2.0f);
    mixer.play(source);
    run(5 * kLength / 4);  // 2.5 clip lengths at pitch 2
    EXPECT_TRUE(mixer.is_playing(source));
    // time() is the position in the clip, not the time elapsed: 6000 output frames at pitch 2 read
    // 12000 clip frames, and 12000 - 2 * 4800 = 2400.
    EXPECT_NEAR(mixer.time(source), seconds(kLength / 2), 1e-6);
}

TEST_P(SourceState, DisabledSourceNeitherPlaysNorAdvances) {
    mixer.play(source);
    run(kLength / 4);
    mixer.set_enabled(source, false);
    EXPECT_FALSE(mixer.is_playing(source));
    run(2 * kLength);
    EXPECT_NEAR(mixer.time(source), seconds(kLength / 4), 1e-6);

    // Enabling is enough to resume, with no second play(): the position goes on from 1200 to 3600
    // frames.
    mixer.set_enabled(source, true);
    EXPECT_TRUE(mixer.is_playing(source));
    run(kLength / 2);
    EXPECT_NEAR(mixer.time(source), seconds(3 * kLength / 4), 1e-6);
}

TEST_P(SourceState, PlayRestartsAndStopRewinds) {
    mixer.play(source);
    run(kLength / 2);
    mixer.play(source);
    EXPECT_EQ(mixer.time(source), 0.0);
    run(kLength / 2);
    EXPECT_TRUE(mixer.is_playing(source));  // a restart gets the whole length again
    mixer.stop(source);
    EXPECT_FALSE(mixer.is_playing(source));
    EXPECT_EQ(mixer.time(source), 0.0);
    run(kLength);
    EXPECT_EQ(mixer.time(source), 0.0);
}

TEST_P(SourceState, NewClipStopsTheSource) {
    mixer.play(source);
    run(kLength / 2);
    // Even a clip of the same length stops and rewinds the source.
    mixer.set_clip(source, test::constant_clip(kLength));
    EXPECT_FALSE(mixer.is_playing(source));
    EXPECT_EQ(mixer.time(source), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, SourceState, testing::Values(Clock::mixing, Clock::null_backend),
dl::test::case_name);

TEST(SourceIds, DestroyedIdIsInertAndItsSlotGetsANewId) {
    Mixer mixer;
    const SourceId old = mixer.create_source();
    mixer.destroy_source(old);
    const SourceId fresh = mixer.create_source();
    // The slot is reused, so the index alone cannot tell the two ids apart; the comparison below
    // shows that the id differs in something else.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(mixer.exists(old));

    // With a clip in place, fresh would start if play(old) reached the shared slot, so the check
    // on is_playing() means something.
    mixer.set_clip(fresh, test::constant_clip(100));
    mixer.play(old);
    mixer.set_volume(old, 0.25f);
    mixer.destroy_source(old);
    EXPECT_TRUE(mixer.exists(fresh));
    EXPECT_FALSE(mixer.is_playing(fresh));
    EXPECT_EQ(mixer.volume(fresh), 1.0f);
    EXPECT_EQ(mixer.source_count(), 1);
}

TEST(SourceIds, PlayWithoutAClipDoesNothing) {
    Mixer mixer;
    const SourceId id = mixer.create_source();
    mixer.play(id);
    EXPECT_FALSE(mixer.is_playing(id));
}

TEST(SourceIds, SettersClampAndIgnoreNotANumber) {
    Mixer mixer;
    const SourceId id = mixer.create_source();
    mixer.set_volume(id, 3.0f);
    mixer.set_pitch(id, -1.0f);
    mixer.set_pan(id, -7.0f);
    EXPECT_EQ(mixer.volume(id), 1.0f);
    EXPECT_EQ(mixer.pitch(id), Mixer::kMinPitch);
    EXPECT_EQ(mixer.pan(id), -1.0f);
    mixer.set_volume(id, 0.5f);
    // 0.5 is neither the default nor a limit, so ignoring NaN can be told from resetting or
    // clamping the volume.
    mixer.set_volume(id, std::nanf(""));
    mixer.set_master_volume(std::nanf(""));
    EXPECT_EQ(mixer.volume(id), 0.5f);
    EXPECT_EQ(mixer.master_volume(), 1.0f);
}

}  // namespace
}  // namespace dl
