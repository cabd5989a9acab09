// What mix() writes: gains, resampling, panning, the limiter and the gain glide.
#include "AudioTestClips.h"
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace dl {
namespace {

// Renders small clips with known sample values through a mixer and compares the floats it writes
// with values worked out by hand. playing() starts a source on the fixture's mixer, mix() renders
// one block into out, and left() and right() read a frame of that latest block. Gain changes made
// after a source has been mixed glide, so the order of setters and mix calls matters. The last
// test leaves the fixture aside and mixes on a second thread while the main thread changes the
// sources.
class MixerOutput : public testing::Test {
protected:
    Mixer mixer;
    std::vector<float> out;

    // The clip goes in before play(), because playing without a clip does nothing and setting a
    // clip stops the source.
    SourceId playing(std::shared_ptr<const Clip> clip, float pitch = 1.0f, bool loop = false) {
        const SourceId id = mixer.create_source();
        mixer.set_clip(id, std::move(clip));
        mixer.set_pitch(id, pitch);
        mixer.set_loop(id, loop);
        mixer.play(id);
        return id;
    }
    void mix(int frames) {
        out.assign(2 * static_cast<std::size_t>(frames), -9.0f);  // mix must overwrite
        mixer.mix(out.data(), frames);
    }
    // Samples are interleaved: frame 5 has its left value at out[10] and its right value at
    // out[11].
    float left(int frame) const { return out[2 * static_cast<std::size_t>(frame)]; }
    float right(int frame) const { return out[2 * static_cast<std::size_t>(frame) + 1]; }
};

TEST_F(MixerOutput, VolumeAndMasterVolumeScaleTheOutput) {
    struct Case { float volume, master; };
    // A new mixer for each case lets the gains apply from frame 0 with no glide from the case
    // before. Volume 0.5 with master 0.5 on a 0.5 clip gives 0.125.
    for (const Case c : {Case{1, 1}, Case{0.5f, 1}, Case{1, 0.25f}, Case{0.5f, 0.5f}, Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
        Mixer fresh;
        const SourceId id = fresh.create_source();
        fresh.set_clip(id, test::constant_clip(1000, 0.5f));
        fresh.set_volume(id, c.volume);
        fresh.set_master_volume(c.master);
        fresh.play(id);
        std::vector<float> buffer(2 * 100);
        fresh.mix(buffer.data(), 100);
        for (float v : buffer) ASSERT_NEAR(v, 0.5f * c.volume * c.master, 1e-6f);
    }
}

TEST_F(MixerOutput, MutedSourceIsSilentButAdvances) {
    const SourceId id = playing(test::constant_clip(1000));
    mixer.set_mute(id, true);
    mix(400);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_NEAR(mixer.time(id), 400.0 / kAudioSampleRate, 1e-9);
}

TEST_F(MixerOutput, PitchResamplesWithLinearInterpolation) {
    // Output frame k reads clip position pitch * k, so at 0.75 frame 1 lies between two samples
    // and must be 0.000375. The highest position, 3 * 199 = 597, stays inside the 1000-frame clip.
    // One clip frame of error would be 0.0005, far above the tolerance.
    for (const float pitch : {0.5f, 0.75f, 1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(pitch);
        Mixer fresh;
        const SourceId id = fresh.create_source();
        fresh.set_clip(id, test::ramp_clip(1000, 0.0005f));
        fresh.set_pitch(id, pitch);
        fresh.play(id);
        std::vector<float> buffer(2 * 200);
        fresh.mix(buffer.data(), 200);
        for (int k = 0; k < 200; ++k) {
            ASSERT_NEAR(buffer[2 * k], 0.0005f * pitch * k, 1e-5f) << "frame " << k;
            ASSERT_EQ(buffer[2 * k], buffer[2 * k + 1]);
        }
    }
}

TEST_F(MixerOutput, LoopReadsOnIntoItsStartAndOneShotFallsSilent) {
    const std::vector<float> four{0.0f, 0.1f, 0.2f, 0.3f};
    playing(std::make_shared<const Clip>("four", 1, four), 0.5f, true);
    mix(10);
    // At pitch 0.5 frame k reads position k / 2. Frame 7 is at 3.5, halfway between the last
    // sample 0.3 and the wrapped first sample 0.0, hence 0.15; frame 8 is back at the start.
    const float looped[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.15f, 0.0f, 0.05f};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(left(k), looped[k], 1e-6f) << "frame " << k;

    Mixer once;
    const SourceId id = once.create_source();
    once.set_clip(id, std::make_shared<const Clip>("four", 1, four));
    once.play(id);
    // The -9 filling shows that the frames after the clip's end are written as silence and not
    // left untouched.
    std::vector<float> buffer(2 * 6, -9.0f);
    once.mix(buffer.data(), 6);
    EXPECT_NEAR(buffer[2 * 3], 0.3f, 1e-6f);
    EXPECT_EQ(buffer[2 * 4], 0.0f);
    EXPECT_EQ(buffer[2 * 5], 0.0f);
    EXPECT_FALSE(once.is_playing(id));
}

TEST_F(MixerOutput, PanAndStereoClipsKeepTheirSides) {
    const SourceId mono = playing(test::constant_clip(1000, 0.5f));
    mixer.set_pan(mono, -1.0f);
    mix(10);
    EXPECT_NEAR(left(5), 0.5f, 1e-6f);
    EXPECT_EQ(right(5), 0.0f);

    // Sources are summed, so the mono one has to go before the stereo clip is measured.
    mixer.destroy_source(mono);
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
    const SourceId stereo = playing(std::make_shared<const Clip>("lr", 2, lr));
    mix(10);
    EXPECT_NEAR(left(5), 0.25f, 1e-6f);
    EXPECT_NEAR(right(5), -0.5f, 1e-6f);
    mixer.set_pan(stereo, 0.5f);
    // The source has already been mixed, so the new pan glides in and is read at the last frame.
    // Pan 0.5 lowers the left side to 0.25 * (1 - 0.5) = 0.125 and leaves the right at full gain.
    mix(300);
    EXPECT_NEAR(left(299), 0.125f, 1e-6f);
    EXPECT_NEAR(right(299), -0.5f, 1e-6f);
}

TEST_F(MixerOutput, LoudSumsStayWithinFullScaleAndKeepTheirSign) {
    // Four clips at 0.9 and four at 0.6 add up to 6.0, far past full scale.
    for (int i = 0; i < 8; ++i) playing(test::constant_clip(1000, i % 2 ? 0.9f : 0.6f));
    mix(64);
    for (float v : out) {
        ASSERT_LE(v, 1.0f);
        ASSERT_GT(v, 0.95f);
    }
    Mixer negative;
    for (int i = 0; i < 8; ++i) {
        const SourceId id = negative.create_source();
        negative.set_clip(id, test::constant_clip(1000, -0.9f));
        negative.play(id);
    }
    std::vector<float> buffer(2 * 64);
    negative.mix(buffer.data(), 64);
    for (float v : buffer) {
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, -0.95f);
    }
}

TEST_F(MixerOutput, VolumeChangeGlidesInsteadOfJumping) {
    // The clip must outlast both blocks, 1024 frames, or its end could pass for the fade to zero.
    const SourceId id = playing(test::constant_clip(48000, 0.5f));
    mix(512);
    mixer.set_volume(id, 0.0f);
    mix(512);
    float previous = 0.5f;
    for (int k = 0; k < 512; ++k) {
        // A fall from 0.5 to 0 over kRampFrames, with no step above 0.5 / kRampFrames, has to be
        // almost a straight line.
        ASSERT_LE(std::fabs(left(k) - previous), 0.5f / Mixer::kRampFrames + 1e-6f) << "frame " << k;
        previous = left(k);
    }
    EXPECT_GT(left(Mixer::kRampFrames / 2), 0.1f);
    EXPECT_EQ(left(Mixer::kRampFrames), 0.0f);
    EXPECT_EQ(left(511), 0.0f);
}

TEST_F(MixerOutput, PausedMixIsSilentAndZeroFramesDoNothing) {
    const SourceId id = playing(test::constant_clip(1000));
    mixer.set_paused(true);
    mix(100);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    mixer.set_paused(false);
    mixer.mix(nullptr, 0);
    // Neither the 100 paused frames nor the empty mix may move the position, so the time is
    // exactly zero.
    EXPECT_EQ(mixer.time(id), 0.0);
}

// The device thread mixes while the game creates, changes and destroys sources; under the
// sanitizers this catches a clip freed or a slot reused under a running mix.
TEST(MixerThreads, MixingWhileTheGameChangesSourcesIsSafe) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> buffer(2 * 256);
        while (!done.load()) {
            mixer.mix(buffer.data(), 256);
            for (float v : buffer) {
                // Written as a negated range test so that NaN, which fails both comparisons,
                // aborts too.
                if (!(v >= -1.0f && v <= 1.0f)) std::abort();
            }
        }
    });
    std::vector<SourceId> ids;
    for (int round = 0; round < 2000; ++round) {
        const SourceId id = mixer.create_source();
        // Lengths run from 64 to 363 frames and pitches from 0.5 to 2.9, so many one-shots end in
        // the middle of a 256-frame block.
        mixer.set_clip(id, test::constant_clip(64 + round % 300, 0.3f));
        mixer.set_loop(id, round % 3 == 0);
        mixer.set_pitch(id, 0.5f + static_cast<float>(round % 7) * 0.4f);
        mixer.play(id);
        ids.push_back(id);
        if (ids.size() > 40) {
            // Replacing the clip and then destroying the source lets go of both while a mix may be
            // running.
            mixer.set_clip(ids.front(), test::constant_clip(32));
            mixer.destroy_source(ids.front());
            ids.erase(ids.begin());
        }
    }
    done = true;
    // The thread uses mixer, done and no copies of them, so it must be joined before they go out
    // of scope. An early return above this line would destroy a joinable thread and end the
    // program.
    device.join();
    // The window holds 40 ids at the end; one-shots that have finished still count until they are
    // destroyed.
    EXPECT_EQ(mixer.source_count(), static_cast<int>(ids.size()));
}

}  // namespace
}  // namespace dl
