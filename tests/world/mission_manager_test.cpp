// The mission manager's frame: lock overlays, countdown label, result panels, the start and end
// of a mission, the placement at the start marker and the arrow.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Transform.h"
#include "mission_world.h"

#include "kit/Cases.h"

namespace {

using mission_test::MissionWorld;

// An unset stored means the key is never written, which must look the same as a stored level 0.
struct LockCase : dl::test::Named {
    std::optional<int> stored;
    const char* shown;  // overlay i shown = '1'
    int log_lines;
};

class LockOverlays : public testing::TestWithParam<LockCase> {};

// Overlay i is hidden when i is below the level, so level 3 gives three zeros and then nine ones.
// A level of 20 hides all twelve and logs one line, not one for each of the two frames. A level of
// -2 hides none, yet Deger still shows -2.
TEST_P(LockOverlays, HideThoseBelowTheSavedLevel) {
    const LockCase c = GetParam();
    MissionWorld w;
    if (c.stored) w.store.set_int(mission_test::kKey, *c.stored);
    w.frames(2);
    std::string shown;
    for (auto& lock : w.m->Kilitler) shown += lock->active_self() ? '1' : '0';
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(w.m->Deger, c.stored.value_or(0));
    EXPECT_EQ(static_cast<int>(w.log.lines.size()), c.log_lines);
}

INSTANTIATE_TEST_SUITE_P(Table, LockOverlays,
                         testing::Values(LockCase{{"NothingStored"}, std::nullopt, "111111111111", 0},
                                         LockCase{{"Level0"}, 0, "111111111111", 0},
                                         LockCase{{"Level3"}, 3, "000111111111", 0},
                                         LockCase{{"Level12"}, 12, "000000000000", 0},
                                         LockCase{{"BeyondTheOverlays"}, 20, "000000000000", 1},
                                         LockCase{{"Negative"}, -2, "111111111111", 0}),
                         dl::test::case_name);

// The finish stores its level inside the trigger, and Reset takes effect only in the manager's
// frame. That is why the level reads 1 straight after the drive and 0 one frame later.
TEST(MissionManager, ResetKeepsTheLevelAtZeroEvenRightAfterAFinish) {
    MissionWorld w(1);
    w.m->Reset = true;
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    EXPECT_EQ(w.lock_level(), 1) << "the finish raised it";
    w.frames();
    EXPECT_EQ(w.lock_level(), 0);
    EXPECT_EQ(w.m->Deger, 0);
    EXPECT_TRUE(w.m->Kilitler[0]->active_self());
}

// The number of seconds wanted on the label and the text it should give.
struct LabelCase : dl::test::Named {
    float left;  // seconds left after the frame
    const char* text;
};

class CountdownLabel : public testing::TestWithParam<LabelCase> {};

// Seconds are rounded to the nearest whole, padded to two digits and never carried over into
// minutes: 7.4 gives 07, 59.6 gives 60 and 100.2 gives 100.
TEST_P(CountdownLabel, ShowsTheWholeSecondsLeftWithAtLeastTwoDigits) {
    const LabelCase c = GetParam();
    MissionWorld w;
    w.start();
    // The frame takes its own length off the clock before writing the label, so that length is
    // added here to land on c.left.
    w.m->Zaman = c.left + dl::test::kFrame;
    w.frames();
    EXPECT_EQ(w.label(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownLabel,
                         testing::Values(LabelCase{{"Seven"}, 7.4f, "Time: 00:07"}, LabelCase{{"Zero"}, 0, "Time: 00:00"},
                                         LabelCase{{"RoundsUp"}, 59.6f, "Time: 00:60"},
                                         LabelCase{{"NinetyNine"}, 99.2f, "Time: 00:99"},
                                         LabelCase{{"ThreeDigits"}, 100.2f, "Time: 00:100"},
                                         LabelCase{{"OverAHundredAndTen"}, 123.0f, "Time: 00:123"}),
                         dl::test::case_name);

TEST(MissionManager, StartShowsSixtySecondsOnlyTheSelectedRootTheArrowAndTheLabel) {
    MissionWorld w;
    w.m->GorevSec(4);
    EXPECT_FALSE(w.m->Gorevde) << "selecting alone starts nothing";
    // Another root is switched on by hand, so the start has to switch off the others and not only
    // switch on its own.
    w.m->Gorevler[2]->set_active(true);
    w.m->GorevBaslat();
    EXPECT_EQ(w.m->Zaman, 60);
    EXPECT_EQ(w.m->Nokta, 0);
    EXPECT_TRUE(w.m->Gorevde);
    EXPECT_FALSE(w.m->GorevBitti);
    for (int i = 0; i < MissionManager::MissionCount; ++i)
        EXPECT_EQ(w.m->Gorevler[static_cast<std::size_t>(i)]->active_self(), i == 4) << "root " << i;
    EXPECT_TRUE(w.arrow->active_self());
    EXPECT_TRUE(w.m->ZamanYazi->enabled());
    w.frames();
    EXPECT_EQ(w.label(), "Time: 00:60");
}

// The marker is tilted on all three axes, but only its heading of 120 may reach the car; the tilts
// of 15 and -25 must be dropped.
TEST(MissionManager, StartStandsTheCarUprightOnTheMarkerWithItsHeading) {
    MissionWorld w;
    w.car->transform().set_position({3, 4, 5});
    w.m->Pozisyonlar[2]->transform().set_position({-20, 1.5f, 70});
    w.m->Pozisyonlar[2]->transform().set_euler_angles({15, 120, -25});
    w.start(2);
    EXPECT_NEAR(distance(w.car->transform().position(), dl::Vec3{-20, 1.5f, 70}), 0, 1e-4f);
    const dl::Vec3 e = w.car->transform().euler_angles();
    EXPECT_NEAR(e.y, 120, 1e-3f);
    // A tiny negative angle can be reported as nearly 360, so the distance to the closer end is
    // compared with zero.
    EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-3f);
    EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-3f);
}

TEST(MissionManager, TimeOutStopsTheClockOpensTheFailurePanelAndARestartBeginsAfresh) {
    MissionWorld w;
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));  // +5 s, checkpoint 1 current
    // The clock holds 60 + 5 seconds less one frame, so 66 seconds are sure to run it out.
    w.frames(dl::test::frames_in(66));
    EXPECT_EQ(w.m->Zaman, 0);
    EXPECT_EQ(w.label(), "Time: 00:00");
    EXPECT_TRUE(w.timeout_shown());
    EXPECT_FALSE(w.success_shown());
    EXPECT_FALSE(w.m->Gorevde);
    EXPECT_EQ(w.active_checkpoints(), "010") << "the last current checkpoint stays";
    // Were the checkpoint step still running, it would now show the third checkpoint, "001".
    w.m->Nokta = 2;
    w.frames(30);
    EXPECT_EQ(w.active_checkpoints(), "010") << "the checkpoint step no longer runs";
    EXPECT_TRUE(w.timeout_shown());

    // No new selection is made, so the restart begins the same mission again.
    w.m->GorevBaslat();
    EXPECT_EQ(w.m->Zaman, 60);
    EXPECT_EQ(w.m->Nokta, 0);
    w.frames();
    EXPECT_FALSE(w.timeout_shown());
    EXPECT_EQ(w.active_checkpoints(), "100");
    EXPECT_EQ(w.label(), "Time: 00:60");
}

// Time, checkpoint and car are each moved away from their starting values first, so all three have
// to be put back by the second start.
TEST(MissionManager, RestartWhileRunningReturnsTimeCheckpointAndCar) {
    MissionWorld w;
    w.start();
    w.frames(120);
    w.drive_through(w.checkpoint(0));
    w.car->transform().set_position({500, 0, 500});
    w.m->GorevBaslat();
    EXPECT_EQ(w.m->Zaman, 60);
    EXPECT_EQ(w.m->Nokta, 0);
    EXPECT_NEAR(distance(w.car->transform().position(), w.m->Pozisyonlar[0]->transform().position()), 0, 1e-4f);
}

// Finishing and ending are separate steps. The finish stops the clock but leaves the display up;
// GorevBitir hides the panel, arrow, label and root and sets the clock back to 60. GorevBitti
// stays true even then.
TEST(MissionManager, AfterTheFinishTheSuccessPanelAndLabelStayUntilTheEnd) {
    MissionWorld w(1);
    w.start();
    w.frames(60);
    w.drive_through(w.checkpoint(0));
    w.frames();
    const std::string text = w.label();
    const float left = w.m->Zaman;
    w.frames(120);
    EXPECT_TRUE(w.success_shown());
    EXPECT_FALSE(w.timeout_shown());
    EXPECT_EQ(w.label(), text);
    EXPECT_EQ(w.m->Zaman, left) << "the countdown stopped";
    w.m->GorevBitir();
    EXPECT_FALSE(w.success_shown());
    EXPECT_FALSE(w.arrow->active_self());
    EXPECT_FALSE(w.m->ZamanYazi->enabled());
    EXPECT_FALSE(w.m->Gorevler[0]->active_self());
    EXPECT_FALSE(w.m->Gorevde);
    EXPECT_TRUE(w.m->GorevBitti);
    EXPECT_EQ(w.m->Zaman, 60);
}

// The arrow is placed even while it is hidden, 3.2 above the centre object, so it is already in
// position when a mission shows it.
TEST(MissionManager, ArrowHoversAboveTheMarkerAlwaysAndAimsAtTheCurrentCheckpoint) {
    MissionWorld w;
    w.car->transform().set_position({7, 1, -3});
    w.frames();
    EXPECT_FALSE(w.arrow->active_self());
    const dl::Vec3 c = w.center->transform().position();
    EXPECT_NEAR(distance(w.arrow->transform().position(), dl::Vec3{c.x, c.y + 3.2f, c.z}), 0, 1e-4f);

    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    w.frames();
    const dl::Vec3 to = w.checkpoint(1).transform().position() - w.arrow->transform().position();
    // For two vectors of length one the dot product is 1 only when they point the same way.
    EXPECT_NEAR(dot(w.arrow->transform().forward(), to.normalized()), 1, 1e-4f);
    EXPECT_EQ(w.active_checkpoints(), "010");
}

TEST(MissionManager, AMissionWithoutMarkerRootOrCheckpointsSaysSoOnceAndTheRestRuns) {
    MissionWorld w;
    // Five entries leave indices 0 to 4, so mission 7 lies past the end of both lists.
    w.m->Pozisyonlar.resize(5);
    w.m->Gorevler.resize(5);
    w.store.set_int(mission_test::kKey, 2);
    w.start(7);  // no marker, no root, empty group
    w.frames(10);
    w.m->GorevBaslat();
    w.frames(10);
    // One line for each of the three missing things, although the mission is started twice and
    // twenty frames run.
    EXPECT_EQ(w.log.lines.size(), 3u);
    EXPECT_TRUE(w.m->Gorevde);
    EXPECT_NE(w.label(), "");
    EXPECT_FALSE(w.m->Kilitler[1]->active_self()) << "the lock display still runs";
    // The messages may come in any order; each field has to appear in some line, together with the
    // path of the manager's object.
    for (const char* field : {"Pozisyonlar", "Gorevler", "Collision7"}) {
        bool named = false;
        for (const auto& l : w.log.lines) named |= l.find(std::string("/Missions: MissionManager.") + field) != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
}

// Four frames and a finish run without a key, yet one line in all is logged and Deger stays at 0.
TEST(MissionManager, WithoutALockKeyItSaysSoOnceAndKeepsNoProgress) {
    MissionWorld w(1);
    w.m->Kilit = "";
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    w.frames(3);
    EXPECT_TRUE(w.success_shown()) << "the mission itself still finishes";
    EXPECT_EQ(w.store.get_int(""), 0);
    EXPECT_EQ(w.m->Deger, 0);
    ASSERT_EQ(w.log.lines.size(), 1u);
    EXPECT_NE(w.log.lines[0].find("MissionManager.Kilit"), std::string::npos);
}

}  // namespace
