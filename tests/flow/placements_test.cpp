/*
 * Runs the ad placements, the store links and the timed hiding of an object against a real engine
 * world. The ad service is global, so the fixture resets it before and after each test, and its
 * frame helper moves the world and the ads along together. The store tests also replace the global
 * process launcher with a recorder, so that the command is looked at and not run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "flow/Banners.h"
#include "flow/Interstitial.h"
#include "flow/Kapat.h"
#include "flow/TesmerGamesPlaying.h"
#include "services/AdvertisingService.h"
#include "services/HouseAds.h"
#include "services/StoreLink.h"

#include "kit/Cases.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

namespace {

// House ads fresh for each test, moved along with every frame as the app does.
class Placements : public testing::Test {
protected:
    Placements() { dl::set_ads(nullptr); }
    ~Placements() override { dl::set_ads(nullptr); }

    // The world steps first and the ads after it, one frame at a time, so components see the ad
    // state left by the previous frame. Stepping all world frames and then the ads once would let
    // no ad time pass between them.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            dl::ads().update(dl::test::kFrame);
        }
    }
    void seconds(float s) { frames(dl::test::frames_in(s)); }
    dl::GameObject& object(const std::string& name) { return world.scene().create_object(name); }

    dl::test::EngineWorld world;
    dl::test::LogCapture log_capture;
};

TEST_F(Placements, BannersFollowTheirFlagFromTheFirstFrameAndGoWithTheirObject) {
    auto& admob = object("Admob");
    auto& top = admob.add_component<BannerTop>();
    admob.add_component<BannerBottom>();
    // Only the top flag is set; the bottom banner keeps its default and must stay hidden.
    top.reklamDurumu = true;
    frames();
    EXPECT_TRUE(dl::ads().banner_visible(dl::BannerPosition::Top));
    EXPECT_FALSE(dl::ads().banner_visible(dl::BannerPosition::Bottom));
    // Shown again when something else hid it, since the flag is applied every frame.
    dl::ads().hide_banner(dl::BannerPosition::Top);
    frames();
    EXPECT_TRUE(dl::ads().banner_visible(dl::BannerPosition::Top));
    top.reklamDurumu = false;
    frames();
    EXPECT_FALSE(dl::ads().banner_visible(dl::BannerPosition::Top));
    top.reklamDurumu = true;
    frames();
    // The flag is still true here, so it is the object's removal that must take the banner down.
    dl::destroy(admob);
    frames();
    EXPECT_FALSE(dl::ads().banner_visible(dl::BannerPosition::Top));
}

TEST_F(Placements, AFullScreenRequestWaitsForTheLoadAndACloseStartsTheNextOne) {
    auto& ad = object("Admob").add_component<Interstitial>();
    frames();  // the first ad starts loading before the first frame
    ad.InterstitialShowAds();
    ad.InterstitialShowAds();  // a second request waits on its own
    // Half a second is too short for the load, and the further 0.6 seconds, 1.1 in all, is enough.
    seconds(0.5f);
    EXPECT_FALSE(dl::ads().interstitial_showing());
    seconds(0.6f);
    EXPECT_TRUE(dl::ads().interstitial_showing());
    EXPECT_EQ(ad.shown(), 1);
    // Two frames after the close are far shorter than a load, so the second request must still be
    // waiting then.
    dl::ads().close_interstitial();
    frames(2);
    // The close loaded a fresh ad, and the waiting second request shows it once it is in.
    EXPECT_FALSE(dl::ads().interstitial_showing());
    seconds(1.1f);
    EXPECT_TRUE(dl::ads().interstitial_showing());
    EXPECT_EQ(ad.shown(), 2);
}

struct StoreCase : dl::test::Named {
    std::vector<std::string> games;
    // An index into games, counted from 0; values outside the list are allowed here and must be
    // refused.
    int button;
    std::vector<std::string> opened;  // empty: nothing may be started
};

class StoreLinks : public Placements, public testing::WithParamInterface<StoreCase> {
protected:
    StoreLinks() {
        // The recorder captures this, so the old launcher must be put back before the fixture
        // goes; otherwise a later launch would call into a destroyed object.
        old_ = dl::set_process_launcher([this](const std::vector<std::string>& argv) {
            launched_ = argv;
            return true;
        });
    }
    ~StoreLinks() override { dl::set_process_launcher(std::move(old_)); }
    dl::ProcessLauncher old_;
    std::vector<std::string> launched_;
};

TEST_P(StoreLinks, OnlyAPackageIdOpensItsStorePage) {
    const auto& c = GetParam();
    auto& menu = object("Menu").add_component<TesmerGamesPlaying>();
    menu.ApplicationGames = c.games;
    menu.OpenApplicationGames(c.button);
    EXPECT_EQ(launched_, c.opened);
    // A refusal leaves the recorded command empty and writes exactly one log line.
    if (c.opened.empty()) {
        EXPECT_EQ(log_capture.lines.size(), 1u);
    }
}

// Button 1 picks the second of two games but lies just past a list of one. The ids with a space, a
// semicolon or an extra parameter are refused whole, not trimmed to their valid part.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreLinks,
    testing::Values(
        StoreCase{{"SecondGame"}, {"com.tesmer.parking", "com.tesmer.drift_two"}, 1,
                  {"xdg-open", "market://details?id=com.tesmer.drift_two"}},
        StoreCase{{"ShellInTheId"}, {"com.x; rm -rf ~"}, 0, {}},
        StoreCase{{"AnotherAddress"}, {"x&url=https://example.com"}, 0, {}},
        StoreCase{{"EmptyId"}, {""}, 0, {}},
        StoreCase{{"PastTheList"}, {"com.tesmer.parking"}, 1, {}},
        StoreCase{{"Negative"}, {"com.tesmer.parking"}, -1, {}}),
    dl::test::case_name);

struct HideCase : dl::test::Named {
    float time_scale;
    float shown_until;  // real seconds: still shown just before, hidden just after
};

// The delay runs in game time: 0.2 game seconds at a scale of 0.01 take 0.2 / 0.01 = 20 real
// seconds.
class KapatHides : public Placements, public testing::WithParamInterface<HideCase> {};

TEST_P(KapatHides, ItsObjectAfterAFifthOfAGameSecondOnce) {
    const auto& c = GetParam();
    world.engine.set_time_scale(c.time_scale);
    auto& note = object("Note");
    note.add_component<Kapat>();
    // The two waits bracket the moment: for the slow case the note is still shown at 19.9 seconds
    // and hidden at 20.1.
    seconds(c.shown_until - 0.1f);
    EXPECT_TRUE(note.active_self());
    seconds(0.2f);
    EXPECT_FALSE(note.active_self());
    note.set_active(true);
    // Longer than the first delay, so a timer that started again on activation would have hidden
    // the note by now.
    seconds(c.shown_until + 1);
    EXPECT_TRUE(note.active_self());  // once in its life
}

INSTANTIATE_TEST_SUITE_P(Table, KapatHides,
                         testing::Values(HideCase{{"FullSpeed"}, 1.0f, 0.2f}, HideCase{{"FuelPause"}, 0.01f, 20.0f}),
                         dl::test::case_name);

}  // namespace
