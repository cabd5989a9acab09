/*
 * Runs the game's ad director through whole play sessions: scene changes, the fuel countdown with
 * its pause and refuelling, the garage banners, the pause menu and the level actions. A test
 * chooses online or offline, enters a scene through the loading screen, steps frames and reads the
 * result from the director, the scene and the engine. The director outlives scene loads, while
 * objects found by path belong to the current scene. Time scale and audio pause are shared by all
 * these features, so many checks are about who sets them and who gives them back.
 */
#include "AdsWorld.h"

#include <set>
#include <string>

#include "core/Time.h"
#include "flow/GamePause.h"
#include "flow/Interstitial.h"
#include "flow/LoadedLevel.h"

#include "kit/Cases.h"

namespace {

// Both texts end in a space because a number or a percentage follows directly.
constexpr const char* kWarning = "Fuel is running out, please wait. ";
constexpr const char* kGetting = "Getting Fuel, please wait. ";

// ---- one "Admob" for the whole run

TEST_F(AdsWorld, TheFirstAdmobSurvivesEveryLoadAndASecondLastsOneFrame) {
    online(true);
    enter("Start");
    Showing* first = director();
    ASSERT_TRUE(first);
    // Each of these scenes brings its own copy from the template, so every load puts the rule to
    // the test; "Map" comes twice to cover a return to a scene.
    for (const char* scene : {"Garage", "Map", "Bos", "Map"}) {
        enter(scene);
        EXPECT_EQ(director(), first) << scene;
        EXPECT_EQ(admobs(), 1) << scene;
    }
    ASSERT_TRUE(engine.instantiate("Admob", {}, dl::Quat::identity()));
    // The extra copy exists until a frame has run, so the count is 2 here and 1 after it.
    EXPECT_EQ(admobs(), 2);
    frames();
    EXPECT_EQ(admobs(), 1);
    EXPECT_EQ(director(), first);
}

// ---- the fuel countdown

TEST_F(AdsWorld, FuelRunsOutWarnsPausesRefuelsAndWaitsForTheClose) {
    online(true);
    // The upper bound is one above the lower, and a restart then gives exactly 8, which the later
    // checks rely on.
    enter_map(8);
    EXPECT_NEAR(director()->Second, 8, 0.05);  // set afresh while the map was loading
    auto* phone = at("/Features")->get_component<AndroidPhone>();
    std::set<std::string> warnings;
    // Ends the loop after about 600 frames if the pause never comes; the assertion below then
    // fails instead of the test hanging.
    int guard = 0;
    while (!paused_for_fuel() && guard++ < 600) {
        // A set, since the same text stands for many frames and just the distinct ones matter.
        if (director()->FuelingOver->enabled()) warnings.insert(director()->FuelingOver->text);
        frames();
    }
    ASSERT_TRUE(paused_for_fuel());
    for (const char* n : {"3", "2", "1"}) EXPECT_TRUE(warnings.count(std::string(kWarning) + n)) << n;
    // The pause: slowed to a crawl, silent, the driving interface and missions away, banners up.
    EXPECT_FLOAT_EQ(time_scale(), Showing::kPauseTimeScale);
    EXPECT_TRUE(dl::audio().paused());
    EXPECT_FALSE(shown("/Hud"));
    EXPECT_FALSE(at("/Missions")->active_self());
    EXPECT_TRUE(banners());
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(director()->Loadings->text.rfind(kGetting + std::string("%"), 0), 0u) << director()->Loadings->text;
    // About 13 s of real time from %500 down to %100.
    seconds(6);
    EXPECT_FALSE(director()->Exit->active_self());
    EXPECT_EQ(director()->Loadings->text.rfind(kGetting, 0), 0u);
    // Makes 14 s in all, just past the 13 s the refuelling takes.
    seconds(8);
    ASSERT_TRUE(director()->Exit->active_self());
    EXPECT_EQ(director()->Loadings->text, "Fuel was taken!");
    EXPECT_FALSE(banners());
    EXPECT_FLOAT_EQ(director()->Second, 8);  // the next countdown, standing still until the close
    EXPECT_FLOAT_EQ(time_scale(), Showing::kPauseTimeScale);
    seconds(2);
    EXPECT_EQ(director()->get_component<Interstitial>()->shown(), 1);  // the house ad came up
    // Closing the ad does not end the pause; the count stands at 8 until the panel itself is
    // closed.
    dl::ads().close_interstitial();
    EXPECT_FLOAT_EQ(director()->Second, 8);

    // Sets every control as if fingers were down when the pause came, to show that closing the
    // panel lets go of them all.
    phone->Gas = phone->HandBrake = phone->Left = phone->Right = phone->Back = phone->Brake = true;
    director()->ClosePanelling();
    EXPECT_FLOAT_EQ(time_scale(), 1);
    EXPECT_FALSE(dl::audio().paused());
    EXPECT_TRUE(shown("/Hud"));
    EXPECT_TRUE(at("/Missions")->active_self());
    EXPECT_FALSE(paused_for_fuel());
    EXPECT_FALSE(director()->Exit->active_self());
    EXPECT_FALSE(director()->FuelingOver->enabled());
    // Full right after the close, although the count is 8; from the next frame on the gauge
    // follows the count.
    EXPECT_FLOAT_EQ(director()->fuel_gauge()->fill_amount, 1);
    for (bool flag : {phone->Gas, phone->HandBrake, phone->Left, phone->Right, phone->Back, phone->Brake}) EXPECT_FALSE(flag);
    frames();
    EXPECT_LT(director()->Second, 8);  // driving again
    EXPECT_NEAR(director()->fuel_gauge()->fill_amount, director()->Second * Showing::kGaugePerSecond, 1e-4);
}

// The starting state of one frame, and what must be on screen after it.
struct BoundaryCase : dl::test::Named {
    float second;
    bool close_shown_before;
    bool pause_after;  // the fuel panel is up one frame later
    bool close_after;  // refuelled one frame later
};

class FuelBoundaries : public AdsWorld, public testing::WithParamInterface<BoundaryCase> {};

// Exactly 5 starts the pause and exactly 1 ends it, so neither value stalls the countdown.
TEST_P(FuelBoundaries, NoValueStallsTheCountdown) {
    const auto& c = GetParam();
    online(true);
    // 40 keeps the countdown far from its limits until the row's own value is written.
    enter_map(40);
    director()->Second = c.second;
    if (c.close_shown_before) director()->Exit->set_active(true);
    frames();
    EXPECT_EQ(paused_for_fuel(), c.pause_after);
    EXPECT_EQ(director()->Exit->active_self(), c.close_after);
}

// Above 5 the car drives on, from 5 down to above 1 the pause runs, and at 1 the tank is refilled.
// In the last row the close button is already up, and a count of 8 must not take it away.
INSTANTIATE_TEST_SUITE_P(Table, FuelBoundaries,
                         testing::Values(BoundaryCase{{"Exactly5"}, 5.0f, false, true, false},
                                         BoundaryCase{{"Exactly1"}, 1.0f, false, false, true},
                                         BoundaryCase{{"JustAbove5"}, 5.1f, false, false, false},
                                         BoundaryCase{{"Between"}, 3.0f, false, true, false},
                                         BoundaryCase{{"WaitingForCloseAt8"}, 8.0f, true, false, true}),
                         dl::test::case_name);

TEST_F(AdsWorld, ALongFrameAsThePauseBeginsStillRefuels) {
    online(true);
    enter_map(40);
    // 4.9 minus 6 is -1.1, which skips the whole range between 5 and 1 in one step; the refuelling
    // must still happen and restart the count at 40.
    director()->Second = 4.9f;
    world.frames(1, 0.2f);  // at full speed: the count falls by 6, past 0
    EXPECT_TRUE(director()->Exit->active_self());
    EXPECT_EQ(director()->Loadings->text, "Fuel was taken!");
    EXPECT_FLOAT_EQ(director()->Second, 40);
}

TEST_F(AdsWorld, ARestartValueBelowFiveStartsTheNextPauseAtOnce) {
    online(true);
    // 3 is already under the limit of 5, so there is no driving time before the pause.
    enter_map(3);
    frames();
    EXPECT_TRUE(paused_for_fuel());
    EXPECT_FLOAT_EQ(time_scale(), Showing::kPauseTimeScale);
}

TEST_F(AdsWorld, OfflineNothingWarnsPausesOrTouchesTheBanners) {
    online(false);
    enter_map(8);
    dl::ads();
    // Online, a count of 8 would reach the pause after 3 s, so 20 s leave ample time for anything
    // to appear. Checking inside the loop also catches a state that lasts a single frame.
    for (int i = 0; i < dl::test::frames_in(20); ++i) {
        frames();
        ASSERT_FALSE(director()->FuelingOver->enabled());
        ASSERT_FALSE(paused_for_fuel());
        ASSERT_FLOAT_EQ(time_scale(), 1);
        ASSERT_FALSE(banners());
    }
    EXPECT_FALSE(director()->Internet);
    EXPECT_EQ(director()->get_component<Interstitial>()->shown(), 0);
}

TEST_F(AdsWorld, ThePauseMenuFreezesTheCountdownAndHidesTheWarningUntilItCloses) {
    online(true);
    enter_map(9);
    // Brings the count from 9 to about 8, where the warning is already up.
    seconds(1);
    ASSERT_TRUE(director()->FuelingOver->enabled());
    auto* menu = at("/PauseMenu");
    menu->get_component<GamePause>()->Toggle();
    frames();
    const float frozen = director()->Second;
    // Without the freeze these 3 s would bring the count from 8 down to the pause at 5.
    seconds(3);
    EXPECT_FALSE(director()->FuelingOver->enabled());
    EXPECT_FLOAT_EQ(director()->Second, frozen);
    EXPECT_TRUE(banners());  // the pause menu shows the banners
    menu->get_component<GamePause>()->Resume();
    frames(2);
    EXPECT_TRUE(director()->FuelingOver->enabled());
    // The number counts down to the pause at 5, not to an empty tank: with about 8 left it reads
    // 3.
    EXPECT_EQ(director()->FuelingOver->text, std::string(kWarning) + "3");
    EXPECT_FALSE(banners());
}

TEST_F(AdsWorld, InTheGarageTheBannersFollowTheLevelListAndNoFuelShows) {
    online(true);
    enter("Start");
    // Forces the warning and the fuel panel on, so the next frame has something to take down.
    director()->FuelingOver->set_enabled(true);
    director()->Advertisement->set_active(true);
    frames();
    EXPECT_FALSE(director()->FuelingOver->enabled());
    EXPECT_FALSE(paused_for_fuel());
    enter("Garage");
    EXPECT_FALSE(banners());  // the list is hidden, so it was never found
    at("/Levels")->set_active(true);
    frames();
    EXPECT_TRUE(banners());
    // Once found, the list is still followed when it is hidden again.
    at("/Levels")->set_active(false);
    frames();
    EXPECT_FALSE(banners());
    frames(2);
    // The flag drops first; the banner itself is checked after two more frames.
    EXPECT_FALSE(dl::ads().banner_visible(dl::BannerPosition::Top));
}

// ---- the pause menu

struct PauseCase : dl::test::Named {
    float scale_before;
    bool audio_paused_before;
};

class PauseMenu : public AdsWorld, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenu, StopsTheGameAndGivesBackWhatWasThere) {
    const auto& c = GetParam();
    online(false);
    // Offline and with a long countdown, so the fuel pause cannot change the time scale or the
    // audio meanwhile.
    enter_map(100);
    // Both values must be in place before the menu opens, since these are what closing it has to
    // give back.
    dl::set_time_scale(c.scale_before);
    dl::audio().set_paused(c.audio_paused_before);
    auto* pause = at("/PauseMenu")->get_component<GamePause>();
    pause->Toggle();
    EXPECT_TRUE(at("/PauseMenu")->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 0);
    EXPECT_TRUE(dl::audio().paused());
    // Time must stay stopped while frames go by, not just at the moment of opening.
    frames(10);
    EXPECT_FLOAT_EQ(time_scale(), 0);
    pause->Toggle();  // Escape again
    EXPECT_FALSE(at("/PauseMenu")->active_self());
    EXPECT_FLOAT_EQ(time_scale(), c.scale_before);
    EXPECT_EQ(dl::audio().paused(), c.audio_paused_before);
}

INSTANTIATE_TEST_SUITE_P(Table, PauseMenu,
                         testing::Values(PauseCase{{"AtFullSpeed"}, 1.0f, false}, PauseCase{{"InSlowMotion"}, 0.5f, false},
                                         PauseCase{{"AudioAlreadyPaused"}, 1.0f, true}),
                         dl::test::case_name);

TEST_F(AdsWorld, ATimeScaleWrittenWhileThePauseMenuIsOpenWins) {
    online(false);
    enter_map(100);
    dl::set_time_scale(0.5f);
    auto* pause = at("/PauseMenu")->get_component<GamePause>();
    pause->Toggle();
    dl::set_time_scale(1);  // a restart from the menu
    // Opening the menu saw 0.5; giving that back here would undo the 1 written since.
    pause->Resume();
    EXPECT_FLOAT_EQ(time_scale(), 1);
}

// ---- level actions

TEST_F(AdsWorld, OnlineAMapChoiceBringsUpAnAdAndLoadsOnceASecondLater) {
    online(true);
    enter_map(100);
    dl::set_time_scale(0.5f);  // slow motion does not stretch the wait
    auto* actions = at("/Features")->get_component<LoadedLevel>();
    actions->MapSelectedGameAds("Garage");
    // The first choice holds: the target stays "Garage", and one ad comes up for both taps.
    actions->MapSelectedGameAds("Bos");  // a second tap
    EXPECT_FLOAT_EQ(time_scale(), 1);
    EXPECT_EQ(actions->leveling(), "Garage");
    seconds(0.9f);
    EXPECT_EQ(engine.scene().name(), "Map");
    EXPECT_FALSE(Loading::LoadingInstance->active_self());
    // Together with the 0.9 s before, this passes the one-second wait; the three frames after it
    // are for the load.
    seconds(0.2f);
    frames(3);
    EXPECT_EQ(engine.scene().name(), "Garage");
    seconds(1);
    EXPECT_EQ(director()->get_component<Interstitial>()->shown(), 1);
}

TEST_F(AdsWorld, OfflineAMapChoiceLoadsAtOnceWithoutAnAd) {
    online(false);
    enter_map(100);
    auto* actions = at("/Features")->get_component<LoadedLevel>();
    actions->MapSelectedGameAds("Garage");
    actions->MapSelectedGameAds("Bos");
    frames();
    // One frame later the load may be under way or already done, so either counts.
    EXPECT_TRUE(Loading::LoadingInstance->active_self() || engine.scene().name() == "Garage");
    frames(3);
    EXPECT_EQ(engine.scene().name(), "Garage");
    // Time enough for a delayed load of "Bos" to show itself, had the second tap started one.
    seconds(2);
    EXPECT_EQ(engine.scene().name(), "Garage");
    EXPECT_EQ(director()->get_component<Interstitial>()->shown(), 0);
}

TEST_F(AdsWorld, ARestartReloadsTheVerySceneAndUnpausesTheAudio) {
    online(false);
    enter_map(100);
    // The new name marks this instance of the scene: a fresh build has "Marker" again and no
    // "Driven". The scene name alone could not tell a reload from no reload.
    at("/Marker")->set_name("Driven");
    dl::audio().set_paused(true);
    at("/Features")->get_component<LoadedLevel>()->RestartGameAds();
    frames(4);
    EXPECT_EQ(engine.scene().name(), "Map");
    EXPECT_TRUE(at("/Marker"));
    EXPECT_FALSE(at("/Driven"));
    EXPECT_FALSE(dl::audio().paused());
}

}  // namespace
