#include "audio/ClipLibrary.h"
#include "audio/SynthesisedClips.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace dl {
namespace {

const std::set<std::string> kLoops{"engine", "skid", "skid_grass", "indicator", "nitro",
                                   "siren",  "rain", "music"};

TEST(ClipLibrary, HasEveryBuiltInSound) {
    const std::vector<std::string> expected{"chime", "crash", "engine", "gear", "indicator",
                                            "music", "nitro", "purchase", "rain", "refusal",
                                            "siren", "skid", "skid_grass"};
    EXPECT_EQ(ClipLibrary::standard().names(), expected);
}

TEST(ClipLibrary, ClipsAreFiniteWithinFullScaleAndAudible) {
    for (const auto& name : ClipLibrary::standard().names()) {
        SCOPED_TRACE(name);
        const auto clip = ClipLibrary::standard().find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        float peak = 0;
        double energy = 0;
        for (float v : clip->samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples().size())), 0.01);
        EXPECT_GT(clip->length_seconds(), 0.05);
    }
}

// A loop is seamless when the step from its last frame back to its first is no bigger than the
// bigger steps inside it (the 99.5th percentile: a cut through a wave lands far above that).
TEST(ClipLibrary, LoopsRunFromTheirEndIntoTheirStartWithoutAJump) {
    for (const auto& name : kLoops) {
        SCOPED_TRACE(name);
        const auto clip = ClipLibrary::standard().find(name);
        ASSERT_NE(clip, nullptr);
        const auto s = clip->samples();
        const int ch = clip->channels();
        const std::int64_t n = clip->frames();
        for (int c = 0; c < ch; ++c) {
            std::vector<float> steps;
            for (std::int64_t i = 1; i < n; ++i) steps.push_back(std::fabs(s[i * ch + c] - s[(i - 1) * ch + c]));
            const auto high = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 995 / 1000);
            std::nth_element(steps.begin(), high, steps.end());
            const float wrap = std::fabs(s[c] - s[(n - 1) * ch + c]);
            EXPECT_LE(wrap, 1.05f * *high + 1e-4f) << "channel " << c;
        }
    }
}

TEST(ClipLibrary, MusicIsAStereoLoopOfTwentyToThirtySeconds) {
    const auto music = ClipLibrary::standard().find("music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_GE(music->length_seconds(), 20.0);
    EXPECT_LE(music->length_seconds(), 30.0);
}

TEST(ClipLibrary, SynthesisIsTheSameOnEveryRun) {
    const auto again = synthesise_effect_clips();
    for (const auto& clip : again) {
        SCOPED_TRACE(clip->name());
        const auto first = ClipLibrary::standard().find(clip->name());
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->samples().size(), clip->samples().size());
        EXPECT_TRUE(std::equal(first->samples().begin(), first->samples().end(), clip->samples().begin()));
    }
}

TEST(ClipLibrary, UnknownNameIsReportedOnceByGetAndQuietlyByFind) {
    std::vector<std::string> lines;
    const auto previous = set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    reset_log_once();
    const auto& library = ClipLibrary::standard();
    EXPECT_EQ(library.find("horn"), nullptr);
    EXPECT_EQ(library.get("horn"), nullptr);
    EXPECT_EQ(library.get("horn"), nullptr);
    EXPECT_NE(library.get("engine"), nullptr);
    set_log_sink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no clip named \"horn\""), std::string::npos);
    EXPECT_NE(lines[0].find("engine"), std::string::npos);
}

TEST(ClipLibrary, AddReplacesAClipOfTheSameName) {
    ClipLibrary library;
    library.add(std::make_shared<const Clip>("beep", 1, std::vector<float>(10, 0.1f)));
    library.add(std::make_shared<const Clip>("beep", 1, std::vector<float>(20, 0.1f)));
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library.find("beep")->frames(), 20);
}

TEST(Clip, RejectsChannelCountsAndSampleCountsThatDoNotFit) {
    EXPECT_THROW(Clip("wide", 3, std::vector<float>(9)), std::invalid_argument);
    EXPECT_THROW(Clip("odd", 2, std::vector<float>(5)), std::invalid_argument);
    try {
        Clip("odd", 2, std::vector<float>(5));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"odd\""), std::string::npos);
    }
    const Clip stereo("ok", 2, std::vector<float>(96000));
    EXPECT_EQ(stereo.frames(), 48000);
    EXPECT_DOUBLE_EQ(stereo.length_seconds(), 1.0);
}

}  // namespace
}  // namespace dl
