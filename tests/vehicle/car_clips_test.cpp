// The car's sounds reach the engine's standard clips from this game's own folder.
#include <gtest/gtest.h>

#include <string>

#include "audio/ClipLibrary.h"
#include "platform/audio/clip_checks.h"

namespace {

// Looks up each of the car's clips by name in the engine's standard library, then checks that it
// can be heard and, if it loops, that it repeats without a seam.
struct CarClip {
    const char* name;
    bool loops;
};

class CarClips : public testing::TestWithParam<CarClip> {};

TEST_P(CarClips, AreRegisteredAudibleAndLoopWhenTheyShould) {
    const auto clip = dl::ClipLibrary::standard().find(GetParam().name);
    dl::test::expect_audible(clip, GetParam().name);
    if (GetParam().loops) dl::test::expect_seamless_loop(clip);
}

// The clip's name becomes the test's suffix, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Table, CarClips,
                         testing::Values(CarClip{"gear", false}, CarClip{"indicator", true}, CarClip{"nitro", true},
                                         CarClip{"siren", true}),
                         [](const testing::TestParamInfo<CarClip>& p) { return std::string(p.param.name); });

}  // namespace
