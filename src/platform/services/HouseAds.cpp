/*
 * Plays the part of an ad provider with timers and flags. A requested page goes from loading to
 * loaded as update() adds up time, is used up when shown, and its close is counted until update()
 * reports it. Banner texts rotate on a timer of their own.
 */
#include "services/HouseAds.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

// Frame times summed in floating point land a hair short of the exact total (60 × 1/60 < 1).
constexpr double time_epsilon = 1e-9;

std::size_t index_of(BannerPosition position) { return position == BannerPosition::Top ? 0 : 1; }

// banner_text() returns a reference, so the empty text has to outlive the call.
const std::string& no_text() {
    static const std::string empty;
    return empty;
}

}  // namespace

void HouseAds::show_banner(BannerPosition position) { banners_[index_of(position)] = true; }

void HouseAds::hide_banner(BannerPosition position) { banners_[index_of(position)] = false; }

bool HouseAds::banner_visible(BannerPosition position) const { return banners_[index_of(position)]; }

void HouseAds::request_interstitial() {
    if (load_ != Load::None) return;
    load_ = Load::Loading;
    load_elapsed_ = 0;
}

bool HouseAds::show_interstitial() {
    // A page loaded while another is showing stays loaded for later.
    if (load_ != Load::Loaded || showing_) return false;
    // Cleared at once, so the next page can load while this one is up.
    load_ = Load::None;
    showing_ = true;
    if (promotions_.empty()) {
        page_text_.clear();
    } else {
        page_text_ = promotions_[next_page_ % promotions_.size()];
        next_page_ = (next_page_ + 1) % promotions_.size();
    }
    return true;
}

void HouseAds::close_interstitial() {
    // A repeated close is not counted, which keeps it to one event per page shown.
    if (!showing_) return;
    showing_ = false;
    page_text_.clear();
    ++closes_pending_;
}

Subscription HouseAds::on_interstitial_closed(std::function<void()> callback) {
    return closed_.subscribe(std::move(callback));
}

void HouseAds::update(double unscaled_dt) {
    // A bad frame time (negative, NaN, infinite) must not finish a load or skip promotions.
    const double dt = std::isfinite(unscaled_dt) && unscaled_dt > 0 ? unscaled_dt : 0.0;

    if (load_ == Load::Loading) {
        load_elapsed_ += dt;
        if (load_elapsed_ + time_epsilon >= load_seconds) load_ = Load::Loaded;
    }

    if (!promotions_.empty()) {
        promotion_elapsed_ += dt;
        if (promotion_elapsed_ + time_epsilon >= promotion_seconds) {
            // A long frame may cover several steps: 17 s elapsed gives 2 steps and leaves 1 s.
            const double steps = std::floor((promotion_elapsed_ + time_epsilon) / promotion_seconds);
            // When the epsilon completes a step early, the remainder is slightly negative, hence
            // the max.
            promotion_elapsed_ = std::max(0.0, promotion_elapsed_ - steps * promotion_seconds);
            promotion_index_ = static_cast<std::size_t>(
                (promotion_index_ + static_cast<std::size_t>(std::fmod(steps, static_cast<double>(promotions_.size())))) %
                promotions_.size());
        }
    }

    // Last, and through local copies: a subscriber may request the next ad, or even replace and
    // destroy this service.
    const int closes = closes_pending_;
    // Reset before the calls, so a close made inside a callback waits for the next update().
    closes_pending_ = 0;
    // The copy shares its entries with closed_, so unsubscribing during the calls still takes
    // effect.
    CallbackList subscribers = closed_;
    for (int i = 0; i < closes; ++i) subscribers.call_all();
}

void HouseAds::set_promotions(std::vector<std::string> promotions) {
    promotions_ = std::move(promotions);
    promotion_index_ = 0;
    promotion_elapsed_ = 0;
    next_page_ = 0;
}

const std::string& HouseAds::banner_text(BannerPosition position) const {
    if (promotions_.empty()) return no_text();
    // With three promotions and index 2, the top banner shows number 2 and the bottom one wraps to
    // 0.
    return promotions_[(promotion_index_ + index_of(position)) % promotions_.size()];
}

}  // namespace dl
