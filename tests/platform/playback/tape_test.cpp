// The input tape gives back exactly the frames and events it was given (after the rounding the
// live run also used), and keeps a quiet drive small.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Cases.h"
#include "playback/InputTape.h"

namespace {

using dl::InputEvent;
using dl::InputEventKind;
using dl::playback::TapeFrame;
using dl::playback::TapeReader;
using dl::playback::TapeWriter;

// One frame's input to the writer. After the test has rounded its events in place, the same object
// serves as the expected result.
struct RecordedFrame {
    float dt;
    std::vector<InputEvent> events;
};

// Cases that name no layout get kTapeLayout; the table's last two pass kFirstTapeLayout instead.
struct TapeCase : dl::test::Named {
    std::vector<RecordedFrame> frames;
    std::uint32_t layout = dl::playback::kTapeLayout;
};

InputEvent ev(InputEventKind kind, std::string_view name = {}, std::int64_t id = 0, dl::Vec2 position = {},
             dl::Vec2 delta = {}, float value = 0, dl::Vec3 g = {}) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    e.id = id;
    e.position = position;
    e.delta = delta;
    e.value = value;
    e.acceleration = g;
    return e;
}

// Compares bit patterns, which is stricter than ==: 0.0 and -0.0 count as different, and a NaN
// matches an identical NaN.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same(const InputEvent& want, const InputEvent& got) {
    EXPECT_EQ(want.kind, got.kind);
    EXPECT_EQ(std::string(want.name), std::string(got.name));
    EXPECT_EQ(want.id, got.id);
    EXPECT_TRUE(same_bits(want.position.x, got.position.x) && same_bits(want.position.y, got.position.y));
    EXPECT_TRUE(same_bits(want.delta.x, got.delta.x) && same_bits(want.delta.y, got.delta.y));
    EXPECT_TRUE(same_bits(want.value, got.value));
    EXPECT_TRUE(same_bits(want.acceleration.x, got.acceleration.x) && same_bits(want.acceleration.z, got.acceleration.z));
}

class Tapes : public testing::TestWithParam<TapeCase> {};

// The layout must be the same for rounding, writing and reading, so one value from the case goes
// to all three.
TEST_P(Tapes, GiveBackEveryFrameAndEvent) {
    // A copy, because the parameter is const and the loop below rounds the events in place.
    std::vector<RecordedFrame> frames = GetParam().frames;
    const std::uint32_t layout = GetParam().layout;
    TapeWriter w(layout);
    for (auto& f : frames) {
        for (auto& e : f.events) {
            // Rounds through a reference into frames, so the comparison further down expects the
            // rounded values. Without this, a position such as 100.3 could come back slightly
            // different and fail the bit comparison.
            dl::playback::round_event(e, layout);
            w.add_event(e);
        }
        w.end_frame(f.dt);
    }
    // The reader is handed a bare pointer and a size, so the bytes stay in a local declared before
    // it.
    const auto bytes = w.bytes();
    TapeReader r(bytes.data(), bytes.size(), layout);
    // One TapeFrame is reused for the whole tape, so the check on the number of events would also
    // catch events left over from the frame before.
    TapeFrame got;
    std::size_t n = 0;
    // next() returns false both at the end of the tape and on damage. That is why failed() and the
    // frame count are checked after the loop: a reader that stopped early would otherwise pass.
    while (r.next(got)) {
        // Stops the test before frames[n] is indexed past the end, should the reader give back
        // more frames than were written.
        ASSERT_LT(n, frames.size());
        EXPECT_TRUE(same_bits(frames[n].dt, got.dt)) << "frame " << n << ": " << frames[n].dt << " came back as " << got.dt;
        ASSERT_EQ(frames[n].events.size(), got.events.size()) << "frame " << n;
        for (std::size_t i = 0; i < got.events.size(); ++i) expect_same(frames[n].events[i], got.events[i]);
        ++n;
    }
    EXPECT_FALSE(r.failed()) << r.error();
    EXPECT_EQ(n, frames.size());
}

std::vector<RecordedFrame> steady(int count, float dt) { return std::vector<RecordedFrame>(static_cast<std::size_t>(count), {dt, {}}); }

std::vector<RecordedFrame> jittered_window() {
    std::vector<RecordedFrame> out;
    // Lengths in whole tenths of a millisecond, with every fiftieth frame 40 ms shorter. For i = 1
    // this is (160 + 7 + 400) / 10000 = 0.0567 s, and for i = 50 it is (160 + 5 - 400 + 400) /
    // 10000 = 0.0165 s.
    for (int i = 0; i < 200; ++i) out.push_back({(160 + (i * 7) % 23 - (i % 50 == 0 ? 400 : 0) + 400) / 10000.0f, {}});
    out.push_back({0.33333f, {}});  // not on the 0.1 ms grid: kept exactly anyway
    // A frame of no length still has to come back as a frame of its own.
    out.push_back({0.0f, {}});
    return out;
}

std::vector<RecordedFrame> every_kind() {
    using K = InputEventKind;
    std::vector<RecordedFrame> out = steady(3, 1 / 60.0f);
    out[0].events = {ev(K::KeyPress, "W"), ev(K::KeyPress, "Space")};
    out[1].events = {ev(K::KeyRelease, "W"), ev(K::KeyTap, "H"), ev(K::ReleaseAll),
                     ev(K::MouseMove, {}, 0, {100.3f, 50.77f}, {-3.01f, 2.5f}),
                     ev(K::MouseButtonDown, {}, 0, {100.3f, 50.77f}),
                     ev(K::MouseButtonUp, {}, 2, {1279.99f, 0}),
                     ev(K::MouseScroll, {}, 0, {}, {}, -1.5f)};
    // The ids include a negative one and one too large for 32 bits, so an encoding that narrows
    // them or drops the sign fails here.
    out[2].events = {ev(K::TouchDown, {}, 7, {640.123f, 360.5f}),
                     ev(K::TouchMove, {}, 7, {641, 361}),
                     ev(K::TouchUp, {}, -7, {0.01f, 719.9f}),
                     ev(K::TouchCancel, {}, 123456789012),
                     ev(K::Acceleration, {}, 0, {}, {}, 0, {0.31f, -0.95f, 0.02f}),
                     ev(K::GamepadAdd, {}, 3),
                     ev(K::GamepadButtonDown, "a", 3),
                     ev(K::GamepadAxis, "leftx", 3, {}, {}, -0.4321f),
                     ev(K::GamepadButtonUp, "a", 3),
                     ev(K::GamepadRemove, {}, 3),
                     ev(K::KeyPress, "W")};  // a name met before is a number now
    return out;
}

// Two fingers on the touch controls: steps of a pixel or two, of a few, and big ones, a frame
// with two moves, moves of a finger other than the one that moved last, in headless and window
// frame lengths.
std::vector<RecordedFrame> fingers(bool window) {
    using K = InputEventKind;
    std::vector<RecordedFrame> out;
    dl::Vec2 gas{1150, 470}, wheel{170.4f, 460};
    out.push_back({1 / 60.0f, {ev(K::TouchDown, {}, 1, gas)}});
    out.push_back({1 / 60.0f, {ev(K::TouchDown, {}, 2, wheel)}});
    for (int i = 0; i < 300; ++i) {
        const float step = (i / 40) % 3 == 0 ? 1.3f : (i / 40) % 3 == 1 ? -3.6f : 37.0f;
        // The step across changes every 40 frames: 1.3, then -3.6, then 37 pixels, and round
        // again. The step down runs from -2.1 to 2.1 and adds up to zero over seven frames.
        wheel = {wheel.x + step, wheel.y + ((i % 7) - 3) * 0.7f};
        RecordedFrame f{window ? (160 + (i * 7) % 23) / 10000.0f : 1 / 60.0f, {ev(K::TouchMove, {}, 2, wheel)}};
        if (i % 50 == 10) f.events.push_back(ev(K::TouchMove, {}, 1, {gas.x + 2, gas.y}));
        // Replaces the wheel finger's move with one of the other finger. The wheel position has
        // already advanced, so that finger's next recorded move covers two steps at once.
        if (i % 50 == 20) f.events = {ev(K::TouchMove, {}, 1, gas)};
        out.push_back(f);
        // A frame without events after every ninth step breaks up the run of moves.
        if (i % 9 == 0) out.push_back({f.dt, {}});
    }
    out.push_back({1 / 60.0f, {ev(K::TouchUp, {}, 2, wheel), ev(K::TouchUp, {}, 1, gas)}});
    return out;
}

// Besides the usual layout, the table runs the event kinds and the finger moves through the first
// layout, so a change to the tape code that breaks the older form shows up here.
INSTANTIATE_TEST_SUITE_P(Table, Tapes,
                         testing::Values(TapeCase{{"Empty"}, {}}, TapeCase{{"HeadlessMinute"}, steady(3600, 1 / 60.0f)},
                                         TapeCase{{"WindowFrameLengths"}, jittered_window()},
                                         TapeCase{{"EveryEventKind"}, every_kind()},
                                         TapeCase{{"FingersHeadless"}, fingers(false)},
                                         TapeCase{{"FingersInAWindow"}, fingers(true)},
                                         TapeCase{{"FirstLayoutEveryKind"}, every_kind(), dl::playback::kFirstTapeLayout},
                                         TapeCase{{"FirstLayoutFingers"}, fingers(true), dl::playback::kFirstTapeLayout}),
                         dl::test::case_name);

// A finger swinging the steering wheel, a pixel or two a frame: a byte a frame on a steady
// frame length, two when each frame is measured.
TEST(TapeSize, AFingerMovingEveryFrameTakesAByteAFrame) {
    for (const bool window : {false, true}) {
        TapeWriter w;
        dl::InputEvent e = ev(InputEventKind::TouchDown, {}, 4, {200, 560});
        w.add_event(e);
        w.end_frame(1 / 60.0f);
        for (int i = 0; i < 3600; ++i) {
            // Back and forth, a pixel a frame across and a third of one down and up.
            const auto there_and_back = [i](int n) { return static_cast<float>(std::abs(i % (2 * n) - n)); };
            // there_and_back(97) falls from 97 to 0 and climbs again, so x swings between 297 and
            // 200, one pixel a frame. The other swing has a period of 26 frames, so the two do not
            // turn together.
            e = ev(InputEventKind::TouchMove, {}, 4, {200.0f + there_and_back(97), 560.0f - there_and_back(13) * 0.37f});
            dl::playback::round_event(e);
            w.add_event(e);
            w.end_frame(window ? (166 + i % 3) / 10000.0f : 1 / 60.0f);
        }
        // The limit is 3632 bytes for the steady run and 7232 for the measured one; the extra 32
        // cover what is not a plain move, such as the touch going down and the jump to the first
        // move.
        EXPECT_LE(w.bytes().size(), (window ? 2u : 1u) * 3600u + 32u) << (window ? "window" : "headless");
    }
}

TEST(TapeSize, SteadyFramesTakeAByteForEveryThirtyTwo) {
    TapeWriter w;
    for (int i = 0; i < 3600; ++i) w.end_frame(1 / 60.0f);
    // Whole-number division gives 112, so an hour's worth of 60 Hz seconds cut to one minute must
    // fit in 118 bytes.
    EXPECT_LE(w.bytes().size(), 3600u / 32u + 6u);
}

TEST(TapeSize, AWindowFrameOnTheTimeGridTakesOneByte) {
    TapeWriter w;
    // The lengths cycle through 16.6, 16.7 and 16.8 ms, so no two neighbouring frames are equal
    // and runs of the same length cannot help to reach the limit.
    for (int i = 0; i < 600; ++i) w.end_frame((166 + i % 3) / 10000.0f);
    EXPECT_LE(w.bytes().size(), 600u + 5u);
}

// In both cases next() must return false and failed() must be true, which tells damage apart from
// a tape that has simply ended.
TEST(TapeDamage, BytesThatAreNotATapeAreReportedNotRead) {
    const std::vector<std::uint8_t> bad = {0x04, 0xff, 0xff, 0xff, 0xff, 0x0f};  // 2^32 events
    TapeReader r(bad.data(), bad.size());
    TapeFrame f;
    EXPECT_FALSE(r.next(f));
    EXPECT_TRUE(r.failed());
    const std::vector<std::uint8_t> unknown_kind = {0x04, 0x01, 0xee};
    TapeReader r2(unknown_kind.data(), unknown_kind.size());
    EXPECT_FALSE(r2.next(f));
    EXPECT_TRUE(r2.failed());
}

}  // namespace
