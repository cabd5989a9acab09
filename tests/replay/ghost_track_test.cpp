// A mission's best run reads back as written, its poses between samples are in between, and a
// ghost file that is not this mission's, or is damaged, is refused with one line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/Cases.h"
#include "kit/TempDir.h"
#include "replay/GhostTrack.h"

namespace {

// Poses lie 2 apart in x (0, 2, 4, 6, 8), so a position read back tells which sample it came from.
// The tests and the damaged-file table depend on these numbers and on "City" mission 3.
GhostTrack sample() {
    GhostTrack t;
    t.Map = "City";
    t.Mission = 3;
    t.FinishSeconds = 41.5f;
    t.CheckpointSeconds = {10, 22.25f, 41.5f};
    for (int i = 0; i < 5; ++i) t.Poses.push_back({{static_cast<float>(i) * 2, 0.1f, 0}, dl::Quat{}});
    return t;
}

TEST(GhostTrack, ReadsBackWhatWasWritten) {
    dl::test::TempDir dir;
    const auto file = ghost_file(dir.path(), "City", 3);
    std::string error;
    ASSERT_TRUE(write_ghost_file(file, sample(), error)) << error;
    const auto t = read_ghost_file(file, "City", 3, error);
    ASSERT_TRUE(t) << error;
    // Exact comparison is meant: the times must come back from the file without any rounding.
    EXPECT_EQ(t->FinishSeconds, 41.5f);
    EXPECT_EQ(t->CheckpointSeconds, sample().CheckpointSeconds);
    ASSERT_EQ(t->Poses.size(), 5u);
    EXPECT_EQ(t->Poses[4].Position.x, 8.0f);
}

// A missing file and a refused one both give no ghost; only the empty error text tells them apart,
// so a first run brings no complaint.
TEST(GhostTrack, NoFileYetIsNoGhostAndNoError) {
    dl::test::TempDir dir;
    std::string error;
    EXPECT_FALSE(read_ghost_file(ghost_file(dir.path(), "City", 0), "City", 0, error));
    EXPECT_TRUE(error.empty()) << error;
}

TEST(GhostTrack, PosesBetweenSamplesAreInBetweenAndHoldAtTheEnd) {
    const GhostTrack t = sample();
    // Samples are 0.1 s apart, so 0.15 s is midway between x 2 and x 4. Times before the first
    // sample or after the last give that end's pose and do not extrapolate.
    EXPECT_NEAR(t.pose_at(0.15f).Position.x, 3.0f, 1e-5f);  // halfway from sample 1 to 2
    EXPECT_NEAR(t.pose_at(-1).Position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.pose_at(100).Position.x, 8.0f, 1e-6f);
}

struct BadGhost : dl::test::Named {
    // A function and not the bytes themselves, so each file is built when its test runs.
    std::function<std::vector<std::uint8_t>()> bytes;
    // The map and mission the reader asks for, which need not be those in the file.
    const char* map;
    int mission;
    // A part of the expected message; the rest of the wording is left free.
    const char* says;
};

class BadGhosts : public testing::TestWithParam<BadGhost> {};

TEST_P(BadGhosts, AreRefusedWithOneLine) {
    std::string error;
    EXPECT_FALSE(decode_ghost(GetParam().bytes(), GetParam().map, GetParam().mission, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// An undamaged file: the table alters copies of it, or passes it whole to a reader that asks for
// another map or mission.
std::vector<std::uint8_t> good() { return encode_ghost(sample()); }

// The refusals have an order. Changing the version byte also alters the file's contents, yet the
// message must name version 9 and not call the file damaged.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGhosts,
    testing::Values(
        BadGhost{{"NotAGhost"}, [] { return std::vector<std::uint8_t>(40, 1); }, "City", 3, "not a Driftline ghost"},
        BadGhost{{"OtherVersion"}, [] { auto b = good(); b[8] = 9; return b; }, "City", 3, "ghost version 9"},
        BadGhost{{"Truncated"}, [] { auto b = good(); b.resize(b.size() - 30); return b; }, "City", 3, "damaged or cut short"},
        BadGhost{{"FlippedByte"}, [] { auto b = good(); b[30] ^= 1; return b; }, "City", 3, "damaged"},
        BadGhost{{"OtherMap"}, good, "TestTrack", 3, "driven on City mission 3, not TestTrack mission 3"},
        BadGhost{{"OtherMission"}, good, "City", 4, "not City mission 4"},
        BadGhost{{"HugePoseCount"},
                 [] {
                     // encode_ghost writes the count it is given, so this file is well formed
                     // apart from having one pose too many, and the refusal has to come from
                     // decoding.
                     GhostTrack g = sample();
                     g.Poses.assign(GhostTrack::kMaxPoses + 1, {});
                     return encode_ghost(g);
                 },
                 "City", 3, "poses, not 1 to 36000"},
        BadGhost{{"NoPoses"},
                 [] {
                     // The other end of the range: an intact file with nothing to play is refused
                     // as well.
                     GhostTrack g = sample();
                     g.Poses.clear();
                     return encode_ghost(g);
                 },
                 "City", 3, "holds 0 poses"}),
    dl::test::case_name);

}  // namespace
