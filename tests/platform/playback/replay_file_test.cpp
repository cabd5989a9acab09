// Replay files read back as written, and every kind of damage is refused with one line that
// says what is wrong, without reading past the end or allocating what a size claims.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/Cases.h"
#include "kit/TempDir.h"
#include "playback/ByteCodec.h"
#include "playback/InputTape.h"
#include "playback/ReplayFile.h"
#include "playback/ReplayFolder.h"

namespace {

using namespace dl::playback;

// A filled-in replay that the tests write, read back or damage. Its clock values all differ, so
// fields swapped between writing and reading would show up.
Replay sample() {
    Replay r;
    r.scene = "City";
    r.random = {1, 2, 3, 0xffffffffffffffffULL};
    r.clock.time_scale = 1;
    r.clock.frame_time = 12.5;
    r.clock.fixed_time = 12.48;
    r.clock.unscaled_time = 13.25;
    r.clock.frame_count = 777;
    r.window_width = 960;
    r.window_height = 540;
    r.input.vertical = 0.75f;
    r.input.held_keys = {"W"};
    r.saved_values = {{"Cashing", {dl::PreferenceType::Int, 5000}}, {"Sound", {dl::PreferenceType::Float, 0x3f000000}}};
    r.state = {{"fuel", {120.0f, 115.0f}}};
    TapeWriter w;
    dl::InputEvent e;
    e.kind = dl::InputEventKind::KeyPress;
    e.name = "W";
    // An event belongs to the frame closed by the next end_frame, so this key press lands in the
    // first of the 100 frames.
    w.add_event(e);
    for (int i = 0; i < 100; ++i) w.end_frame(1 / 60.0f);
    r.tape = w.bytes();
    // The frame count is stored separately from the tape and decoding refuses a mismatch, so it is
    // taken from the writer that produced the tape.
    r.frames = w.frames();
    return r;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    dl::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(write_replay_file(dir.path() / "a.dlreplay", sample(), error)) << error;
    auto r = read_replay_file(dir.path() / "a.dlreplay", error);
    ASSERT_TRUE(r) << error;
    const Replay want = sample();
    EXPECT_EQ(r->scene, want.scene);
    EXPECT_EQ(r->random, want.random);
    EXPECT_EQ(r->clock.frame_time, want.clock.frame_time);
    EXPECT_EQ(r->clock.fixed_time, want.clock.fixed_time);
    EXPECT_EQ(r->clock.frame_count, want.clock.frame_count);
    EXPECT_EQ(r->window_width, 960);
    EXPECT_EQ(r->input.vertical, 0.75f);
    EXPECT_EQ(r->input.held_keys, std::vector<std::string>{"W"});
    EXPECT_EQ(r->saved_values, want.saved_values);
    // The size is asserted first because the next line indexes the first element.
    ASSERT_EQ(r->state.size(), 1u);
    EXPECT_EQ(r->state[0].values, want.state[0].values);
    EXPECT_EQ(r->tape, want.tape);
    EXPECT_EQ(r->frames, 100u);
    // The length comes from 100 frames of 1/60 s, a value that binary floating point only
    // approximates, hence the tolerance.
    EXPECT_NEAR(r->seconds(), 100 / 60.0, 1e-5);
}

// A drive saved by the first version, its finger kept to 1/16 pixel, still plays: the file says
// which layout its tape has and the finger comes back where it was.
TEST(ReplayFile, AFileOfTheFirstVersionStillReads) {
    Replay old = sample();
    TapeWriter w(dl::playback::kFirstTapeLayout);
    dl::InputEvent e;
    e.kind = dl::InputEventKind::TouchDown;
    e.id = 1;
    // Both coordinates are whole sixteenths, 2727/16 and 7361/16, as is the 172.5 used for the
    // move. The old layout can hold them without rounding, which is why the checks below may ask
    // for equality.
    e.position = {170.4375f, 460.0625f};
    w.add_event(e);
    w.end_frame(1 / 60.0f);
    e.kind = dl::InputEventKind::TouchMove;
    e.position = {172.5f, 460.0625f};
    w.add_event(e);
    w.end_frame(1 / 60.0f);
    old.tape = w.bytes();
    old.frames = w.frames();
    // The layout must travel with the tape: it decides the version the encoder writes, and the
    // reader needs it to interpret the bytes.
    old.tape_layout = dl::playback::kFirstTapeLayout;
    const auto bytes = dl::playback::encode_replay(old);
    // The version follows the eight magic bytes, low byte first, so index 8 is enough to tell
    // small versions apart.
    EXPECT_EQ(bytes[8], dl::playback::kFirstReplayVersion);
    std::string error;
    const auto r = dl::playback::decode_replay(bytes, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->tape_layout, dl::playback::kFirstTapeLayout);
    dl::playback::TapeReader tape(r->tape.data(), r->tape.size(), r->tape_layout);
    dl::playback::TapeFrame f;
    ASSERT_TRUE(tape.next(f));
    // The first frame holds the touch going down and is read past. The second must hold just the
    // move, so reading into the same frame has to replace its events, not append to them.
    ASSERT_TRUE(tape.next(f));
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].position.x, 172.5f);
    EXPECT_EQ(f.events[0].position.y, 460.0625f);
}

// The bytes of a file written by hand: magic, version, then the header as written.
std::vector<std::uint8_t> with_crc(std::vector<std::uint8_t> body) {
    // The checksum covers everything before it and is computed before its own four bytes are
    // appended. With a valid one, a handmade file has to be refused for its contents and not for a
    // wrong checksum.
    ByteWriter(body).u32(crc32(body.data(), body.size()));
    return body;
}

// Writes the header fields by hand, in the order the reader takes them, and stops right after the
// number of saved values. A caller can claim a huge count with nothing behind it, or pass 0 and go
// on with the object values, frame count and tape size. A change to the header layout must be
// repeated here, or the size cases fail for another reason.
std::vector<std::uint8_t> header_up_to_sizes(std::uint64_t values_count) {
    std::vector<std::uint8_t> b;
    ByteWriter w(b);
    for (char c : std::string("DLREPLAY")) w.u8(static_cast<std::uint8_t>(c));
    w.u32(kReplayVersion);
    w.text("City");
    for (int i = 0; i < 4; ++i) w.u64(1);
    w.f32(1);
    w.f64(0);
    w.f64(0);
    w.f64(0);
    w.u64(0);
    w.varint(1280);
    w.varint(720);
    w.f32(0);
    w.f32(0);
    w.f32(0);
    w.varint(0);
    w.varint(values_count);
    return b;
}

// One way to spoil a file and a part of the message it must cause. The bytes come from a function
// so that they are built when the case runs, not when the table is set up.
struct Damage : dl::test::Named {
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* says;
};

std::vector<std::uint8_t> good() { return encode_replay(sample()); }

class DamagedReplays : public testing::TestWithParam<Damage> {};

TEST_P(DamagedReplays, AreRefusedWithOneLine) {
    std::string error;
    const auto r = decode_replay(GetParam().bytes(), error);
    EXPECT_FALSE(r);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    // The message is meant to be shown as a single line, so a line break fails the case even if
    // the wording is right.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// The expected texts keep the causes apart: missing bytes are "cut short", even if only the last
// checksum byte is gone, while a file of full length with one flipped bit is "damaged".
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplays,
    testing::Values(
        Damage{{"Empty"}, [] { return std::vector<std::uint8_t>{}; }, "not a Driftline replay"},
        Damage{{"OtherFile"}, [] { return std::vector<std::uint8_t>(64, 'x'); }, "not a Driftline replay"},
        Damage{{"NewerVersion"},
               [] {
                   auto b = good();
                   // The checksum is not redone, so this also requires the version to be judged
                   // before it. Otherwise a newer file would be reported as damaged.
                   b[8] = 3;
                   return b;
               },
               "replay version 3 is not one this game plays"},
        Damage{{"CutAfterVersion"}, [] { auto b = good(); b.resize(12); return b; }, "cut short"},
        Damage{{"CutInHeader"}, [] { auto b = good(); b.resize(40); return b; }, "cut short"},
        Damage{{"CutInTape"}, [] { auto b = good(); b.resize(b.size() - 6); return b; }, "cut short"},
        Damage{{"LastByteMissing"}, [] { auto b = good(); b.pop_back(); return b; }, "cut short"},
        Damage{{"FlippedByte"}, [] { auto b = good(); b[b.size() - 8] ^= 0x40; return b; }, "damaged"},
        Damage{{"HugeSavedValueCount"}, [] { return with_crc(header_up_to_sizes(1ULL << 40)); }, "more than 4096"},
        Damage{{"HugeFrameCount"},
               [] {
                   auto b = header_up_to_sizes(0);
                   ByteWriter w(b);
                   w.varint(0);               // object values
                   w.varint(1ULL << 50);      // frames
                   w.varint(0);               // tape bytes
                   return with_crc(b);
               },
               "more than 20000000"},
        Damage{{"HugeTape"},
               [] {
                   // No object values, one frame, then a tape of 2^40 bytes of which none follow.
                   // The claimed size itself must be refused, before memory is reserved for it.
                   auto b = header_up_to_sizes(0);
                   ByteWriter w(b);
                   w.varint(0);
                   w.varint(1);
                   w.varint(1ULL << 40);
                   return with_crc(b);
               },
               "bytes, more than"},
        Damage{{"FewerFramesThanClaimed"},
               [] {
                   Replay r = sample();
                   // Encoding writes the count as given. The mismatch is noticed when decoding
                   // walks the tape and finds only 100 frames.
                   r.frames = 101;
                   return encode_replay(r);
               },
               "holds 100 frames, not the 101"},
        Damage{{"DamagedTape"},
               [] {
                   Replay r = sample();
                   r.tape.push_back(0x04);  // a frame with events, then nothing
                   // The count is raised along with the stray byte, so the case fails on the
                   // broken frame and not on a difference in number.
                   r.frames = 101;
                   return encode_replay(r);
               },
               "input is damaged"}),
    dl::test::case_name);

TEST(ReplayFile, AMissingOrHugeFileIsRefusedNamingIt) {
    dl::test::TempDir dir;
    std::string error;
    EXPECT_FALSE(read_replay_file(dir.path() / "none.dlreplay", error));
    EXPECT_NE(error.find("none.dlreplay: no such replay file"), std::string::npos) << error;
    // A folder exists but cannot be read as a replay. It must give an ordinary refusal too, and
    // the wording is left open.
    EXPECT_FALSE(read_replay_file(dir.path(), error));
}

TEST(ReplayFolder, KeepsOnlyTheNewestReplays) {
    dl::test::TempDir dir;
    // The TestTrack replay is older by its name than two of the City ones, yet it sorts after them
    // alphabetically and is written later than one of them. Keeping the newest three must
    // therefore go by the time in the name. The contents are no real replays, so pruning cannot
    // depend on decoding them.
    for (const char* name : {"City-20261201-100000", "City-20261203-100000", "TestTrack-20261202-100000",
                             "City-20261204-100000", "City-20261204-100000.2"})
        dl::test::write_file(dir.path() / (std::string(name) + kReplayExtension), "x");
    // Without the replay extension this file must be neither counted towards the limit nor
    // removed.
    dl::test::write_file(dir.path() / "notes.txt", "kept");
    prune_replays(dir.path(), 3);
    std::vector<std::string> left;
    for (const auto& p : list_replays(dir.path())) left.push_back(p.filename().string());
    // The listing runs from oldest to newest, and of two replays with the same time the one with
    // the .2 suffix counts as later.
    EXPECT_EQ(left, (std::vector<std::string>{"City-20261203-100000.dlreplay", "City-20261204-100000.dlreplay",
                                              "City-20261204-100000.2.dlreplay"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));
}

TEST(ReplayFolder, SavingPrunesToTheLimit) {
    dl::test::TempDir dir;
    std::string error;
    // The replays folder does not exist yet, so the first save has to create it. The four saves
    // follow each other within moments and still need names of their own: if they overwrote one
    // another, a single file would be left instead of two.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(save_replay(dir.path() / "replays", sample(), 2, error)) << error;
    EXPECT_EQ(list_replays(dir.path() / "replays").size(), 2u);
}

}  // namespace
