/*
 * Tests the standard clips as sound, for level, smooth loops and samples that repeat exactly, and
 * uses small libraries of its own to show how clips are stored and made. A library takes either a
 * finished clip or a maker, which runs when its name is first wanted; copies of the library and
 * its background worker share the result. The beep and hum makers count their runs in globals, so
 * a test must zero these before using them. The last test covers the checks in Clip's constructor.
 */
#include "audio/ClipLibrary.h"
#include "audio/SynthesisedClips.h"
#include "clip_checks.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace dl {
namespace {

// The clips tested for a smooth wrap. A name missing from the standard library fails that test,
// and a new looping clip is tested only once it is added here.
const std::set<std::string> kLoops{"engine", "skid", "skid_grass", "rain", "music", "wind", "birdsong"};

TEST(ClipLibrary, HasEveryBuiltInSound) {
    // The game's own clips register from the game's folders; the engine has none of them.
    const std::vector<std::string> expected{"birdsong", "chime", "crash", "engine", "music", "purchase",
                                            "rain",     "refusal", "skid", "skid_grass", "wind"};
    // Compared in order, so names must also come back sorted, as the expected list is.
    EXPECT_EQ(ClipLibrary::standard().names(), expected);
}

TEST(ClipLibrary, ClipsAreFiniteWithinFullScaleAndAudible) {
    for (const auto& name : ClipLibrary::standard().names()) {
        // The checks sit in a shared helper, so the trace is what tells which clip failed. A
        // failed ASSERT leaves only the helper, and the loop goes on to the next clip.
        SCOPED_TRACE(name);
        test::expect_audible(ClipLibrary::standard().find(name), name);
    }
}

TEST(ClipLibrary, LoopsRunFromTheirEndIntoTheirStartWithoutAJump) {
    for (const auto& name : kLoops) {
        SCOPED_TRACE(name);
        test::expect_seamless_loop(ClipLibrary::standard().find(name));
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
    // Makes the clips anew, outside the library, so the comparison is between two separate runs.
    const auto again = synthesise_effect_clips();
    for (const auto& clip : again) {
        SCOPED_TRACE(clip->name());
        const auto first = ClipLibrary::standard().find(clip->name());
        ASSERT_NE(first, nullptr);
        // Must come before the comparison: std::equal with three iterators would read past the end
        // of a shorter second clip.
        ASSERT_EQ(first->samples().size(), clip->samples().size());
        EXPECT_TRUE(std::equal(first->samples().begin(), first->samples().end(), clip->samples().begin()));
    }
}

TEST(ClipLibrary, UnknownNameIsReportedOnceByGetAndQuietlyByFind) {
    std::vector<std::string> lines;
    const auto previous = set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    // The report is made once per process, so forget earlier ones or this test might see none.
    reset_log_once();
    const auto& library = ClipLibrary::standard();
    EXPECT_EQ(library.find("horn"), nullptr);
    EXPECT_EQ(library.get("horn"), nullptr);
    // The second get still returns null but adds no line.
    EXPECT_EQ(library.get("horn"), nullptr);
    EXPECT_NE(library.get("engine"), nullptr);
    set_log_sink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no clip named \"horn\""), std::string::npos);
    // The line also mentions engine, a name that does exist.
    EXPECT_NE(lines[0].find("engine"), std::string::npos);
}

TEST(ClipLibrary, AddReplacesAClipOfTheSameName) {
    ClipLibrary library;
    library.add(std::make_shared<const Clip>("beep", 1, std::vector<float>(10, 0.1f)));
    library.add(std::make_shared<const Clip>("beep", 1, std::vector<float>(20, 0.1f)));
    // The second clip takes the first one's place, so one entry is left, with 20 frames and not
    // 10.
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library.find("beep")->frames(), 20);
}

// Makers that count their calls, to see which clips a library made and how often.
std::atomic<int> g_beeps{0}, g_hums{0};
// The counters are atomic because a maker may run on the library's worker thread. A beep has 10
// frames and a hum 30, so the length shows which clip came back.
std::shared_ptr<const Clip> beep() {
    ++g_beeps;
    return std::make_shared<const Clip>("beep", 1, std::vector<float>(10, 0.1f));
}
std::shared_ptr<const Clip> hum() {
    ++g_hums;
    return std::make_shared<const Clip>("hum", 1, std::vector<float>(30, 0.1f));
}

TEST(ClipLibrary, MakesAClipWhenFirstAskedForAndOnlyOnce) {
    g_beeps = g_hums = 0;
    ClipLibrary library;
    library.add_maker("beep", &beep);
    library.add_maker("hum", &hum);
    // Listing the names must not run a maker, as the count of 0 made clips shows.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"beep", "hum"}));
    EXPECT_EQ(library.made_count(), 0u);
    ASSERT_NE(library.find("beep"), nullptr);
    EXPECT_EQ(library.find("beep")->frames(), 10);
    EXPECT_EQ(g_beeps, 1);
    // Finding one clip leaves the others unmade.
    EXPECT_EQ(g_hums, 0);
    EXPECT_EQ(library.made_count(), 1u);
    // A copy shares what was made and what is still to make.
    const ClipLibrary copy = library;
    // The copy makes the hum, and the original then finds it ready: one run serves both, so g_hums
    // stays at 1.
    EXPECT_EQ(copy.find("hum")->frames(), 30);
    EXPECT_EQ(library.find("hum")->frames(), 30);
    EXPECT_EQ(g_hums, 1);
}

TEST(ClipLibrary, AClipWantedWhileTheWorkerMakesTheRestIsMadeOnce) {
    g_beeps = g_hums = 0;
    ClipLibrary library;
    library.add_maker("beep", &beep);
    library.add_maker("hum", &hum);
    // From here the worker and the finds below race for the same clips. Whichever comes first
    // makes a clip and the other must use that result, so the counts are 1 in either order.
    library.make_rest_in_background();
    EXPECT_EQ(library.find("hum")->frames(), 30);
    EXPECT_EQ(library.find("beep")->frames(), 10);
    EXPECT_EQ(g_beeps, 1);
    EXPECT_EQ(g_hums, 1);
}

TEST(ClipLibrary, TheStandardSetIsTheSameSamplesAsSynthesisedDirectly) {
    const auto direct = synthesise_effect_clips();
    for (const auto& clip : direct) {
        const auto lazy = ClipLibrary::standard().find(clip->name());
        ASSERT_NE(lazy, nullptr) << clip->name();
        // Unlike the three-iterator std::equal, this compares the lengths too.
        EXPECT_TRUE(std::ranges::equal(lazy->samples(), clip->samples())) << clip->name();
    }
}

TEST(Clip, RejectsChannelCountsAndSampleCountsThatDoNotFit) {
    // Nine samples divide evenly by 3, so only the channel count can be at fault; in the next case
    // 2 channels are fine but 5 samples leave half a frame.
    EXPECT_THROW(Clip("wide", 3, std::vector<float>(9)), std::invalid_argument);
    EXPECT_THROW(Clip("odd", 2, std::vector<float>(5)), std::invalid_argument);
    // EXPECT_THROW cannot look at the message, so the clip is built again to see that the error
    // names it.
    try {
        Clip("odd", 2, std::vector<float>(5));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"odd\""), std::string::npos);
    }
    const Clip stereo("ok", 2, std::vector<float>(96000));
    // 96000 samples over 2 channels make 48000 frames, which last one second.
    EXPECT_EQ(stereo.frames(), 48000);
    EXPECT_DOUBLE_EQ(stereo.length_seconds(), 1.0);
}

}  // namespace
}  // namespace dl
