#pragma once
// Draws the house ads over everything else the UI draws, and keeps pointers away from what lies
// under the full-screen page while it shows. It reads ads() when that is a HouseAds; any other
// service draws its own ads, and then this view does nothing.
//
// Sizes are in units of min(w / 1280, h / 720) window pixels, like a canvas in expand mode:
// banners are strips across the whole width at the top and bottom of the window; the page dims
// the window, centres a card with a title and the promotion text, and has a round close button
// at the window's top right. Banners only show; they take no pointers.
#include <string>
#include <vector>

#include "input/Touch.h"
#include "services/AdvertisingService.h"
#include "ui/TextMesh.h"

namespace dl {

class DrawBuilder;
struct DrawList2D;

class HouseAdsView {
public:
    static constexpr float kBannerHeight = 56;
    static constexpr float kCloseSize = 64;
    static constexpr float kCloseMargin = 20;
    static constexpr Vec2 kCardSize{760, 400};

    // An axis-aligned box in window pixels.
    struct Box {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
        bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    };

    static float scale_for(Vec2 window);
    static Box banner_box(BannerPosition position, Vec2 window);
    static Box card_box(Vec2 window);
    static Box close_box(Vec2 window);

    // The page's heading above the promotion text.
    std::string title = "Featured";
    // The small tag at the start of each banner and on the card.
    std::string badge = "AD";

    // Offers this frame's pointers to the page. While it shows, every pointer is the page's and
    // this returns true; a press on the close button closes it.
    bool take_pointers(const std::vector<Touch>& pointers, Vec2 window);
    // Appends the visible banners and the page to `out`.
    void draw(DrawList2D& out, Vec2 window);

private:
    struct Label {
        TextMesh mesh;
        void draw(DrawBuilder& b, const std::string& text, const Box& box, float px, bool bold, TextAlign align,
                  bool wrap, Color color);
    };
    void draw_banner(DrawBuilder& b, BannerPosition position, const std::string& text, Vec2 window);
    void draw_page(DrawBuilder& b, const std::string& text, Vec2 window);

    Label banner_text_[2], banner_badge_[2];
    Label title_, page_text_, card_badge_;
};

// The view the UI system draws and routes through.
HouseAdsView& house_ads_view();

}  // namespace dl
