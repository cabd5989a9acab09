/*
 * Steps a house ad service by hand through request, load, show and close, and through the rotation
 * of its promotion texts. All time comes from the seconds given to update(), so the tests never
 * wait. Closing a page only marks it closed; the next update() tells the subscribers. The
 * fixture's subscriber counts those events in closed_.
 */
#include "services/HouseAds.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using dl::BannerPosition;

// A house ad service with a counter on its closed event.
class HouseAdsTest : public testing::Test {
protected:
    void SetUp() override {
        subscription_ = ads_.on_interstitial_closed([this] { ++closed_; });
    }

    // Requests, waits out the load and shows.
    void show_one() {
        ads_.request_interstitial();
        ads_.update(dl::HouseAds::load_seconds);
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_TRUE(ads_.show_interstitial());
    }

    dl::HouseAds ads_;
    int closed_ = 0;
    // Declared last, so it is destroyed first and the callback is gone before the counter and the
    // service it belongs to.
    dl::Subscription subscription_;
};

TEST_F(HouseAdsTest, LoadsAfterOneSecondOfUnscaledTimeNotBefore) {
    EXPECT_FALSE(ads_.interstitial_loaded());
    ads_.request_interstitial();
    EXPECT_TRUE(ads_.interstitial_loading());
    // 60 frames of 1/60 s: frame 59 is still loading, frame 60 has it.
    for (int frame = 1; frame < 60; ++frame) {
        ads_.update(1.0 / 60.0);
        ASSERT_FALSE(ads_.interstitial_loaded()) << "frame " << frame;
    }
    // Sixty rounded steps of 1/60 need not add up to exactly 1, yet the load has to finish on this
    // frame and no later.
    ads_.update(1.0 / 60.0);
    EXPECT_TRUE(ads_.interstitial_loaded());
    EXPECT_FALSE(ads_.interstitial_loading());
}

TEST_F(HouseAdsTest, LoadingIgnoresTimeBeforeTheRequestAndBadFrameTimes) {
    // Time before the request must not be saved up, or the load would finish at once.
    ads_.update(5.0);
    ads_.request_interstitial();
    ads_.update(0.999);
    // Negative, NaN and infinite steps must leave the progress at 0.999 s. The closing 0.001 s
    // shows that it was neither moved back nor spoiled.
    ads_.update(-1.0);
    ads_.update(std::numeric_limits<double>::quiet_NaN());
    ads_.update(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(ads_.interstitial_loaded());
    ads_.update(0.001);
    EXPECT_TRUE(ads_.interstitial_loaded());
}

TEST_F(HouseAdsTest, RequestWhileLoadingOrLoadedDoesNotRestart) {
    ads_.request_interstitial();
    ads_.update(0.6);
    // A second request keeps the 0.6 s already loaded, so 0.4 s more completes the second. A
    // restart would leave it at 0.4.
    ads_.request_interstitial();
    ads_.update(0.4);
    EXPECT_TRUE(ads_.interstitial_loaded());
    ads_.request_interstitial();
    EXPECT_TRUE(ads_.interstitial_loaded());
    EXPECT_FALSE(ads_.interstitial_loading());
}

TEST_F(HouseAdsTest, ShowBeforeLoadedIsIgnored) {
    EXPECT_FALSE(ads_.show_interstitial());
    ads_.request_interstitial();
    ads_.update(0.5);
    EXPECT_FALSE(ads_.show_interstitial());
    EXPECT_FALSE(ads_.interstitial_showing());
    // The refused show did not disturb the load: 0.5 + 0.5 s completes it.
    ads_.update(0.5);
    EXPECT_TRUE(ads_.show_interstitial());
    EXPECT_TRUE(ads_.interstitial_showing());
}

TEST_F(HouseAdsTest, ShowingUsesUpTheLoadedAd) {
    show_one();
    EXPECT_FALSE(ads_.interstitial_loaded());
    EXPECT_FALSE(ads_.show_interstitial());
    ads_.close_interstitial();
    // Ten seconds without a request load nothing, so the service does not fetch a next ad by
    // itself.
    ads_.update(10.0);
    EXPECT_FALSE(ads_.interstitial_loaded());
    EXPECT_FALSE(ads_.show_interstitial());
    // A new request is needed, with its own full second.
    ads_.request_interstitial();
    ads_.update(0.9);
    EXPECT_FALSE(ads_.interstitial_loaded());
    ads_.update(0.1);
    EXPECT_TRUE(ads_.show_interstitial());
}

TEST_F(HouseAdsTest, CloseEventComesOnceOnTheNextUpdate) {
    show_one();
    ads_.close_interstitial();
    EXPECT_FALSE(ads_.interstitial_showing());
    EXPECT_EQ(closed_, 0) << "delivered from inside close";
    ads_.close_interstitial();  // a second press on the button of a closed page
    // A step of zero seconds is enough, as delivery depends on the call and not on time passing.
    ads_.update(0.0);
    EXPECT_EQ(closed_, 1);
    ads_.update(1.0 / 60.0);
    EXPECT_EQ(closed_, 1);
}

TEST_F(HouseAdsTest, CloseWithoutAShownAdSendsNothing) {
    ads_.close_interstitial();
    ads_.request_interstitial();
    ads_.update(1.0);
    ads_.close_interstitial();  // loaded but not shown
    ads_.update(0.0);
    EXPECT_EQ(closed_, 0);
    EXPECT_TRUE(ads_.interstitial_loaded());
}

TEST_F(HouseAdsTest, ClosedSubscriberCanRequestTheNextAd) {
    // What the game does: a fresh ad starts loading once the player closes one.
    dl::Subscription reload = ads_.on_interstitial_closed([this] { ads_.request_interstitial(); });
    show_one();
    ads_.close_interstitial();
    // This update delivers the close, and the subscriber requests a new ad from inside it. Were
    // the 0.5 s credited to that load, the next 0.9 s would bring it to 1.4 and finish it early.
    ads_.update(0.5);
    EXPECT_TRUE(ads_.interstitial_loading());
    ads_.update(0.9);  // the frame of the close does not count toward the load
    EXPECT_FALSE(ads_.interstitial_loaded());
    ads_.update(0.1);
    EXPECT_TRUE(ads_.interstitial_loaded());
}

TEST_F(HouseAdsTest, RequestWhileShowingLoadsTheNextOne) {
    show_one();
    // Loading and showing are separate states, so one ad can be on screen while the next becomes
    // ready behind it.
    ads_.request_interstitial();
    ads_.update(1.0);
    EXPECT_TRUE(ads_.interstitial_showing());
    EXPECT_TRUE(ads_.interstitial_loaded());
    EXPECT_FALSE(ads_.show_interstitial()) << "two pages at once";
}

TEST_F(HouseAdsTest, DeadSubscriberIsNotCalled) {
    subscription_.reset();
    show_one();
    ads_.close_interstitial();
    ads_.update(0.0);
    EXPECT_EQ(closed_, 0);
}

TEST_F(HouseAdsTest, BannersShowAndHideIndependently) {
    struct Step { bool top_shown; bool bottom_shown; };
    // The steps share one service, so each position is switched on and off again while the other
    // changes, stays or follows.
    for (Step s : {Step{true, false}, Step{false, true}, Step{true, true}, Step{false, false}}) {
        s.top_shown ? ads_.show_banner(BannerPosition::Top) : ads_.hide_banner(BannerPosition::Top);
        s.bottom_shown ? ads_.show_banner(BannerPosition::Bottom) : ads_.hide_banner(BannerPosition::Bottom);
        EXPECT_EQ(ads_.banner_visible(BannerPosition::Top), s.top_shown);
        EXPECT_EQ(ads_.banner_visible(BannerPosition::Bottom), s.bottom_shown);
    }
    ads_.show_banner(BannerPosition::Top);
    // Shows are not counted: one hide undoes both.
    ads_.show_banner(BannerPosition::Top);
    ads_.hide_banner(BannerPosition::Top);
    EXPECT_FALSE(ads_.banner_visible(BannerPosition::Top));
}

TEST_F(HouseAdsTest, BannersRotatePromotionsEveryEightSeconds) {
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "");
    ads_.set_promotions({"A", "B", "C"});
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "A");
    // The bottom banner runs one promotion ahead of the top, so the two differ whenever there are
    // at least two texts.
    EXPECT_EQ(ads_.banner_text(BannerPosition::Bottom), "B");
    // 479 frames, one short of the 8 s period; the next update completes it.
    for (int frame = 1; frame < 8 * 60; ++frame) ads_.update(1.0 / 60.0);
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "A");
    ads_.update(1.0 / 60.0);
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "B");
    EXPECT_EQ(ads_.banner_text(BannerPosition::Bottom), "C");
    ads_.update(8.0);
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "C");
    // The top is at the third text, so the bottom wraps round to the first.
    EXPECT_EQ(ads_.banner_text(BannerPosition::Bottom), "A");
    // A long stall moves on by whole periods.
    ads_.update(8.0 * 4 + 1.0);
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "A");

    ads_.set_promotions({"Only"});
    EXPECT_EQ(ads_.banner_text(BannerPosition::Top), "Only");
    EXPECT_EQ(ads_.banner_text(BannerPosition::Bottom), "Only");
    ads_.set_promotions({});
    // With no promotions there is nothing to rotate through, so an update longer than a period
    // must still leave the text empty.
    ads_.update(100.0);
    EXPECT_EQ(ads_.banner_text(BannerPosition::Bottom), "");
}

TEST_F(HouseAdsTest, PageShowsTheNextPromotionEachTime) {
    ads_.set_promotions({"Map", "Car"});
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) {
        show_one();
        pages.push_back(ads_.interstitial_text());
        ads_.close_interstitial();
        EXPECT_EQ(ads_.interstitial_text(), "");
        // Delivers this page's close event before the next one is shown, so three pages give three
        // events.
        ads_.update(0.0);
    }
    // Each show moves on by one text, and the third wraps back to the first of the two.
    EXPECT_EQ(pages, (std::vector<std::string>{"Map", "Car", "Map"}));
    EXPECT_EQ(closed_, 3);
}

}  // namespace
