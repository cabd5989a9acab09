// Checkpoint and entry triggers: who sets them off, when they count, the chain of Puan, the finish
// and the lock level, and the delayed off-and-on of the mission manager.
#include <gtest/gtest.h>

#include <string>

#include "world/Acicaksin.h"
#include "mission_world.h"

#include "kit/Cases.h"

namespace {

using mission_test::MissionWorld;

// Counts how often its object is switched off.
class SwitchCount final : public dl::Behaviour {
public:
    // Public, so a test can read the number while the object is still alive.
    int offs = 0;
    void on_disable() override { ++offs; }
};

// object_name is used twice in a case, for the drive through the checkpoint and as the new name of
// uper for the entry trigger.
struct DetectorCase : dl::test::Named {
    const char* object_name;
    bool counts;
};

class Detector : public testing::TestWithParam<DetectorCase> {};

// A world with a single checkpoint makes that one the finish as well. One pass by the right object
// must therefore do everything at once: add 5 seconds, play the sound, end the mission and raise
// the lock level to 1. A wrong name must do none of it.
TEST_P(Detector, OnlyTheObjectNamedUperSetsOffCheckpointsAndEntries) {
    const DetectorCase c = GetParam();
    MissionWorld w(1);
    dl::GameObject& panel = w.world.scene().create_object("Panel");
    // Hidden first, so that an opened panel can be told from one nobody touched.
    panel.set_active(false);
    auto& entry = w.world.scene().create_object("Entry").add_component<EnterMissions>();
    entry.Paneling = &panel;
    w.start();
    w.frames();
    const float before = w.m->Zaman;
    w.drive_through(w.checkpoint(0), c.object_name);
    w.uper->game_object().set_name(c.object_name);
    entry.on_trigger_enter(*w.uper);
    EXPECT_EQ(panel.active_self(), c.counts);
    EXPECT_EQ(w.m->GorevBitti, c.counts);
    EXPECT_EQ(w.lock_level(), c.counts ? 1 : 0);
    EXPECT_FLOAT_EQ(w.m->Zaman, before + (c.counts ? 5.0f : 0.0f));
    EXPECT_EQ(w.checkpoint(0).Audio[0]->is_playing(), c.counts);
}

// The name has to match exactly: a different case or a trailing space is enough to be ignored.
INSTANTIATE_TEST_SUITE_P(Table, Detector,
                         testing::Values(DetectorCase{{"Uper"}, "Uper", true}, DetectorCase{{"Lower"}, "uper", false},
                                         DetectorCase{{"Capitals"}, "UPER", false},
                                         DetectorCase{{"TrailingSpace"}, "Uper ", false},
                                         DetectorCase{{"ThePlayerTag"}, "Player", false},
                                         DetectorCase{{"TrafficCar"}, "Traffic", false}),
                         dl::test::case_name);

// Nokta changes in the trigger itself, but the active checkpoint object changes only in the next
// frame, hence the frame before each look at the pattern. The clock ends at 60 + 5 + 5 = 70 less
// the three frames run.
TEST(Checkpoints, PassingOneMakesItsSuccessorCurrentAndAddsFiveSeconds) {
    MissionWorld w(3);
    w.start();
    w.frames();
    EXPECT_EQ(w.active_checkpoints(), "100");
    w.drive_through(w.checkpoint(0));
    EXPECT_EQ(w.m->Nokta, 1);
    w.frames();
    EXPECT_EQ(w.active_checkpoints(), "010");
    w.drive_through(w.checkpoint(1));
    w.frames();
    EXPECT_EQ(w.active_checkpoints(), "001");
    EXPECT_FALSE(w.m->GorevBitti);
    EXPECT_NEAR(w.m->Zaman, 70 - 3 * dl::test::kFrame, 1e-3f);
    EXPECT_FALSE(w.checkpoint(0).Audio[1]->is_playing()) << "no finish sound before the finish";
}

// Two ways to have no mission running: never started, or started and run out.
struct IdleCase : dl::test::Named {
    bool timed_out;
};

class NoMission : public testing::TestWithParam<IdleCase> {};

TEST_P(NoMission, ACheckpointDoesNothingEvenTheFinish) {
    MissionWorld w(1);
    if (GetParam().timed_out) {
        w.start();
        // 61 seconds is just past the 60 a mission starts with.
        w.frames(dl::test::frames_in(61));
        ASSERT_TRUE(w.timeout_shown());
    }
    const float zaman = w.m->Zaman;
    w.drive_through(w.checkpoint(0));
    // Compared exactly, because with no mission running nothing may add to or subtract from the
    // clock.
    EXPECT_EQ(w.m->Zaman, zaman);
    EXPECT_FALSE(w.m->GorevBitti);
    EXPECT_EQ(w.lock_level(), 0);
    EXPECT_FALSE(w.checkpoint(0).Audio[0]->is_playing());
    EXPECT_FALSE(w.checkpoint(0).Audio[1]->is_playing());
}

INSTANTIATE_TEST_SUITE_P(Table, NoMission, testing::Values(IdleCase{{"Idle"}, false}, IdleCase{{"TimedOut"}, true}),
                         dl::test::case_name);

TEST(Checkpoints, OneNamingItselfStaysCurrentAndEachPassAddsTime) {
    MissionWorld w(2);
    // Puan names the checkpoint that comes next, so 0 on checkpoint 0 leads back to itself.
    w.checkpoint(0).Puan = 0;
    w.start();
    for (int pass = 1; pass <= 3; ++pass) {
        w.frames();
        const float before = w.m->Zaman;
        // Stopped before each pass, so a playing sound can only come from this one.
        w.checkpoint(0).Audio[0]->stop();
        w.drive_through(w.checkpoint(0));
        EXPECT_FLOAT_EQ(w.m->Zaman, before + 5) << "pass " << pass;
        EXPECT_TRUE(w.checkpoint(0).Audio[0]->is_playing()) << "pass " << pass;
        w.frames();
        EXPECT_EQ(w.active_checkpoints(), "10");
    }
}

// The expected level is the larger of the two: stored 2 with deger 3 gives 3, stored 5 with deger
// 3 stays 5.
struct FinishCase : dl::test::Named {
    int stored;
    int deger;
    int after;
};

class Finish : public testing::TestWithParam<FinishCase> {};

TEST_P(Finish, RaisesTheLockLevelButNeverLowersItAndAlwaysFinishes) {
    const FinishCase c = GetParam();
    MissionWorld w(1);
    w.checkpoint(0).Deger = c.deger;
    // Stored before the start, as progress from an earlier session would be.
    w.store.set_int(mission_test::kKey, c.stored);
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    EXPECT_EQ(w.lock_level(), c.after);
    EXPECT_TRUE(w.m->GorevBitti);
    EXPECT_TRUE(w.checkpoint(0).Audio[1]->is_playing());
    w.frames();
    EXPECT_TRUE(w.success_shown());
}

INSTANTIATE_TEST_SUITE_P(Table, Finish,
                         testing::Values(FinishCase{{"FromNothing"}, 0, 1, 1}, FinishCase{{"Raises"}, 2, 3, 3},
                                         FinishCase{{"AlreadyHigher"}, 5, 3, 5}, FinishCase{{"Equal"}, 3, 3, 3}),
                         dl::test::case_name);

TEST(Checkpoints, TheFinishEnteredAgainAddsTimeAndSoundsButNoLevel) {
    MissionWorld w(1);
    w.checkpoint(0).Deger = 4;
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    w.frames(30);
    ASSERT_TRUE(w.checkpoint(0).game_object().active_self()) << "the finish stays active";
    // The first pass stored 4. A different, higher value is put in now, so a second write of 4
    // would be noticed.
    w.store.set_int(mission_test::kKey, 6);
    const float before = w.m->Zaman;
    // Both sounds still count as started from the first pass, so they are silenced to show that
    // the second pass plays them again.
    for (auto& a : w.checkpoint(0).Audio) a->stop();
    w.drive_through(w.checkpoint(0));
    EXPECT_FLOAT_EQ(w.m->Zaman, before + 5);
    EXPECT_TRUE(w.checkpoint(0).Audio[0]->is_playing());
    EXPECT_TRUE(w.checkpoint(0).Audio[1]->is_playing());
    EXPECT_EQ(w.lock_level(), 6);
    w.frames(60);
    EXPECT_FLOAT_EQ(w.m->Zaman, before + 5) << "the countdown stays stopped";
}

// Nine passes give 60 + 9 × 5 = 105 seconds. The ten frames run take off only a fraction of a
// second, which the label rounds away. The tenth checkpoint is not reached, so the mission is
// still running.
TEST(Checkpoints, ManyCheckpointsCanShowMoreThanNinetyNineSeconds) {
    MissionWorld w(10);
    w.start();
    for (int i = 0; i < 9; ++i) {
        w.frames();
        w.drive_through(w.checkpoint(i));
    }
    w.frames();
    EXPECT_EQ(w.label(), "Time: 00:105");
}

// Seviye names a second saved key and SeviyeDeger the level to store there. The first run lifts it
// from nothing to 2; the second finds 3 and leaves it.
TEST(Checkpoints, AFinishNamingALevelKeyRaisesItTooButNeverLowersIt) {
    MissionWorld w(1);
    w.checkpoint(0).Seviye = "TaskLock";
    w.checkpoint(0).SeviyeDeger = 2;
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    EXPECT_EQ(w.store.get_int("TaskLock"), 2);
    w.store.set_int("TaskLock", 3);
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    EXPECT_EQ(w.store.get_int("TaskLock"), 3);
}

// No mission is started, so the entry works without one. Unlike in the Detector cases the panel
// isn't hidden first, so a trigger that toggled it would fail here.
TEST(Checkpoints, AnEntryPointOpensThePanelAndNeverClosesIt) {
    MissionWorld w;
    dl::GameObject& panel = w.world.scene().create_object("Panel");
    auto& entry = w.world.scene().create_object("Entry").add_component<EnterMissions>();
    entry.Paneling = &panel;
    entry.on_trigger_enter(*w.uper);
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(w.log.lines.empty());
}

// The checks at 1.9 and then 2.2 seconds lie on either side of the two-second delay. Checkpoint 0
// is passed beforehand, so the manager has state that could be lost: it must keep its mission,
// Nokta 1 and level 3 through being switched off and on.
TEST(Acicaksin, SwitchesTheManagerOffAndOnOnceAfterTwoSecondsThenGoes) {
    MissionWorld w;
    w.store.set_int(mission_test::kKey, 3);
    w.start();
    w.frames();
    w.drive_through(w.checkpoint(0));
    // It sits on the manager's own object, so its on_disable runs whenever the manager is switched
    // off.
    auto& count = w.manager_object->add_component<SwitchCount>();
    dl::GameObject& toggler = w.world.scene().create_object("Toggle");
    toggler.add_component<Acicaksin>();
    // The Ref turns false once the object is destroyed, whereas the plain reference could no
    // longer be used.
    const dl::Ref<dl::GameObject> gone(&toggler);
    w.frames(dl::test::frames_in(1.9f));
    EXPECT_TRUE(gone);
    EXPECT_EQ(count.offs, 0);
    const float zaman = w.m->Zaman;
    w.frames(dl::test::frames_in(0.3f));
    EXPECT_FALSE(gone) << "removed itself";
    EXPECT_EQ(count.offs, 1);
    EXPECT_TRUE(w.manager_object->active_self());
    EXPECT_TRUE(w.m->Gorevde);
    EXPECT_EQ(w.m->Nokta, 1);
    EXPECT_EQ(w.m->Deger, 3);
    EXPECT_LT(w.m->Zaman, zaman) << "the clock runs on";
    EXPECT_TRUE(w.log.lines.empty());
}

TEST(Acicaksin, WithoutAMissionManagerSaysSoOnceAndGoes) {
    MissionWorld w;
    // The manager is looked up by its tag, so changing the tag makes it impossible to find while
    // the object itself still exists.
    w.manager_object->set_tag("Untagged");
    dl::GameObject& toggler = w.world.scene().create_object("Toggle");
    toggler.add_component<Acicaksin>();
    const dl::Ref<dl::GameObject> gone(&toggler);
    w.frames(dl::test::frames_in(2.2f));
    EXPECT_FALSE(gone);
    EXPECT_EQ(w.log.lines.size(), 1u);
}

}  // namespace
