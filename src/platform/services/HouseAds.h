#pragma once
// Ads the game draws itself: banners promoting the game's own content and a full-screen page with
// a close button. This class keeps the state; the drawing reads it through the queries below.
#include <string>
#include <vector>

#include "services/AdvertisingService.h"

namespace dl {

class HouseAds final : public AdvertisingService {
public:
    // A requested page is ready this long after the request, in unscaled seconds.
    static constexpr double load_seconds = 1.0;
    // Each banner moves on to the next promotion this often, in unscaled seconds.
    static constexpr double promotion_seconds = 8.0;

    void show_banner(BannerPosition position) override;
    void hide_banner(BannerPosition position) override;
    bool banner_visible(BannerPosition position) const override;

    void request_interstitial() override;
    bool interstitial_loaded() const override { return load_ == Load::Loaded; }
    bool show_interstitial() override;
    bool interstitial_showing() const override { return showing_; }
    void close_interstitial() override;
    [[nodiscard]] Subscription on_interstitial_closed(std::function<void()> callback) override;

    void update(double unscaled_dt) override;

    // The texts the banners and the page rotate through; resets the rotation.
    void set_promotions(std::vector<std::string> promotions);
    const std::vector<std::string>& promotions() const { return promotions_; }
    // The promotion a banner shows now (the two banners show different ones when there are two or
    // more); empty without promotions.
    const std::string& banner_text(BannerPosition position) const;
    // The text of the page being shown, fixed when it was shown; empty when none is showing.
    const std::string& interstitial_text() const { return page_text_; }
    bool interstitial_loading() const { return load_ == Load::Loading; }

private:
    enum class Load { None, Loading, Loaded };

    bool banners_[2] = {false, false};
    std::vector<std::string> promotions_;
    std::size_t promotion_index_ = 0;
    double promotion_elapsed_ = 0;
    std::size_t next_page_ = 0;

    Load load_ = Load::None;
    double load_elapsed_ = 0;
    bool showing_ = false;
    std::string page_text_;
    int closes_pending_ = 0;
    CallbackList closed_;
};

}  // namespace dl
