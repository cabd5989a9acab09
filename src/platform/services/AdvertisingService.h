#pragma once
// What the game asks of an advertising provider: two banners and full-screen (interstitial) ads.
// Everything is called on the game thread; update() is called once per frame by the frame loop.
#include <functional>
#include <memory>

#include "services/CallbackList.h"

namespace dl {

enum class BannerPosition { Top, Bottom };

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    virtual void show_banner(BannerPosition position) = 0;
    virtual void hide_banner(BannerPosition position) = 0;
    virtual bool banner_visible(BannerPosition position) const = 0;

    // Starts loading a full-screen ad; does nothing while one is loading or loaded.
    virtual void request_interstitial() = 0;
    virtual bool interstitial_loaded() const = 0;
    // Shows the loaded ad, which is then used up; false (and nothing happens) when none is loaded.
    virtual bool show_interstitial() = 0;
    virtual bool interstitial_showing() const = 0;
    // The player closed the shown ad. The closed event follows in the next update(), never from
    // inside this call.
    virtual void close_interstitial() = 0;

    // Called once per close, from update(). Keep the Subscription as long as the callback may run.
    [[nodiscard]] virtual Subscription on_interstitial_closed(std::function<void()> callback) = 0;

    // Advances loading and delivers events. Unscaled: ads keep loading while the game is slowed.
    virtual void update(double unscaled_dt) = 0;
};

// The process-wide service; a HouseAds until replaced.
AdvertisingService& ads();

// Replaces the process-wide service and returns the previous one; nullptr puts a fresh HouseAds in.
std::unique_ptr<AdvertisingService> set_ads(std::unique_ptr<AdvertisingService> service);

}  // namespace dl
