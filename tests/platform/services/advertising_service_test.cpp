/*
 * Swaps the process-wide ad service and checks who owns what afterwards. set_ads() hands the
 * replaced service back to the caller, and passing null installs house ads again. The later tests
 * destroy a service while a subscription to it is still held, once from outside and once from
 * inside its own callback.
 */
#include "services/AdvertisingService.h"

#include <gtest/gtest.h>

#include <memory>

#include "services/HouseAds.h"

namespace {

// Records calls so a test can tell the replacement is the one in use.
class CountingAds final : public dl::AdvertisingService {
public:
    // Points at the test's own counter, so the count can be read after the service has been given
    // away.
    int* requests;
    explicit CountingAds(int* r) : requests(r) {}
    void show_banner(dl::BannerPosition) override {}
    void hide_banner(dl::BannerPosition) override {}
    bool banner_visible(dl::BannerPosition) const override { return false; }
    void request_interstitial() override { ++*requests; }
    bool interstitial_loaded() const override { return false; }
    bool show_interstitial() override { return false; }
    bool interstitial_showing() const override { return false; }
    void close_interstitial() override {}
    dl::Subscription on_interstitial_closed(std::function<void()> cb) override { return list.subscribe(std::move(cb)); }
    void update(double) override {}
    dl::CallbackList list;
};

TEST(Ads, DefaultIsHouseAdsAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<dl::HouseAds*>(&dl::ads()), nullptr);
    int requests = 0;
    auto previous = dl::set_ads(std::make_unique<CountingAds>(&requests));
    ASSERT_NE(previous, nullptr);
    dl::ads().request_interstitial();
    EXPECT_EQ(requests, 1);

    auto counting = dl::set_ads(nullptr);
    EXPECT_NE(dynamic_cast<CountingAds*>(counting.get()), nullptr);
    EXPECT_NE(dynamic_cast<dl::HouseAds*>(&dl::ads()), nullptr);
    // Puts the first service back, so later tests find the one that was there before.
    dl::set_ads(std::move(previous));
}

TEST(Ads, SubscriberOutlivingAReplacedServiceIsSafe) {
    int calls = 0;
    dl::Subscription sub = dl::ads().on_interstitial_closed([&] { ++calls; });
    auto previous = dl::set_ads(nullptr);
    previous.reset();  // the old service, and its subscriber list, are gone
    EXPECT_FALSE(sub.active());
    sub.reset();
    EXPECT_EQ(calls, 0);
}

TEST(Ads, ClosedSubscriberMayReplaceTheService) {
    // The reference cast throws if another service is installed, so this test relies on earlier
    // ones leaving house ads in place.
    auto& house = dynamic_cast<dl::HouseAds&>(dl::ads());
    int calls = 0;
    dl::Subscription sub = house.on_interstitial_closed([&] {
        ++calls;
        // The returned owner is dropped at once, which is what destroys the service here.
        dl::set_ads(nullptr);  // destroys `house` while its update is running
    });
    house.request_interstitial();
    house.update(1.0);
    ASSERT_TRUE(house.show_interstitial());
    house.close_interstitial();
    // The close is delivered from this update. Once it returns, `house` refers to a destroyed
    // object, so only `calls` and `sub` may be looked at.
    house.update(0.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sub.active());
}

}  // namespace
