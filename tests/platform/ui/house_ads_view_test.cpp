/*
 * Checks what the house ads add to the UI draw list and which fingers they keep from the widgets
 * below. The fixture installs a HouseAds as the advertising service for one test; the test shows a
 * banner or a page, runs a frame to draw it, then sorts the draw list into plain vertices and
 * glyph quads and counts the glyphs inside the view's boxes. Frames draw and handle fingers, while
 * loading, the change of promotion and the close event wait for house->update, which the tests
 * call themselves.
 */
#include "UiTestWorld.h"

#include <algorithm>

#include "services/HouseAds.h"
#include "ui/HouseAdsView.h"
#include "ui/TextMesh.h"

namespace dl::test {
namespace {

// Characters that get a glyph quad (spaces have no bitmap).
std::size_t inked(const std::string& s) {
    // Decoded first so that a character of several bytes counts once, as it gets one quad. "New
    // wheels in the shop" gives 18.
    const std::u32string t = decode_utf8(s);
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char32_t c) { return c != U' '; }));
}

struct Drawn {
    std::vector<Vec2> plain;   // vertices of untextured triangles
    std::vector<Vec2> glyphs;  // vertices of glyph quads (four per quad)
    std::size_t glyphs_in(const HouseAdsView::Box& box) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < glyphs.size(); i += 4) {
            // Corners 0 and 2 of a quad are opposite, so their mean is its centre. A glyph belongs
            // to the box that holds its centre, even if an edge reaches past it.
            const Vec2 c = (glyphs[i] + glyphs[i + 2]) * 0.5f;
            if (box.contains(c)) ++n;
        }
        return n;
    }
    // An untextured vertex at this point (a plate's corner).
    bool corner_at(Vec2 p) const {
        return std::any_of(plain.begin(), plain.end(), [&](Vec2 v) { return (v - p).length() < 0.5f; });
    }
};

// Copies the vertex positions out of the draw list, so the result stays usable after later frames.
// Texture 0 marks untextured triangles; all other vertices are taken as glyphs.
Drawn drawn() {
    const DrawList2D& list = ui_draw_list();
    Drawn d;
    for (const DrawCommand2D& c : list.commands) {
        std::vector<std::uint32_t> seen;
        for (std::uint32_t k = c.first_index; k < c.first_index + c.index_count; ++k) {
            const std::uint32_t v = list.indices[k];
            // Triangles of a quad share corners, so each vertex is kept once per command, in order
            // of first use. Indices 0 1 2 0 2 3 give 0 1 2 3, the groups of four that glyphs_in
            // steps through.
            if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
            seen.push_back(v);
            (c.texture == 0 ? d.plain : d.glyphs).push_back(list.vertices[v].position);
        }
    }
    return d;
}

class HouseAdsViewTest : public UiWorld {
protected:
    HouseAdsViewTest() {
        // The service that was installed before is kept and put back by the destructor, so other
        // tests do not meet this one. The house pointer does not own the service.
        previous_ = set_ads(std::make_unique<HouseAds>());
        house = dynamic_cast<HouseAds*>(&ads());
        // Without spaces these have 17, 18 and 15 characters. The rotation test tells promotions
        // apart by that count, so neighbours must differ.
        house->set_promotions({"Harbour map now open", "New wheels in the shop", "Try the night race"});
        closed_ = house->on_interstitial_closed([this] { ++closes; });
    }
    ~HouseAdsViewTest() override { set_ads(std::move(previous_)); }

    // Returns void because ASSERT_TRUE needs it. Request, load and show have to come in this
    // order; one update of load_seconds completes the load, and the frame draws the page.
    void show_page() {
        house->request_interstitial();
        house->update(HouseAds::load_seconds);
        ASSERT_TRUE(house->show_interstitial());
        frames();
    }
    static constexpr Vec2 kWindow{1280, 720};

    HouseAds* house = nullptr;
    int closes = 0;

private:
    std::unique_ptr<AdvertisingService> previous_;
    Subscription closed_;
};

TEST_F(HouseAdsViewTest, NothingIsDrawnWhileEverythingIsHidden) {
    frames();
    EXPECT_TRUE(ui_draw_list().vertices.empty());
    show_page();
    // This point lies on the close button, as the assertion after the frame confirms. The next
    // frame must then leave no vertex of the page behind.
    input().touch_down(1, 1200, 60);
    frames();
    ASSERT_FALSE(house->interstitial_showing());
    frames();
    EXPECT_TRUE(ui_draw_list().vertices.empty());
}

TEST_F(HouseAdsViewTest, TopBannerDrawsAPlateAcrossTheWindowWithItsPromotion) {
    house->show_banner(BannerPosition::Top);
    frames();
    const Drawn d = drawn();
    const auto top = HouseAdsView::banner_box(BannerPosition::Top, kWindow);
    EXPECT_EQ(top.max.y, HouseAdsView::kBannerHeight);
    EXPECT_TRUE(d.corner_at({0, 0}) && d.corner_at({1280, top.max.y}));
    // The promotion and the two-letter tag, nothing else, and all of it inside the strip.
    const std::size_t expected = inked(house->banner_text(BannerPosition::Top)) + inked("AD");
    EXPECT_EQ(d.glyphs_in(top), expected);
    // The total equals the count inside the strip, so no glyph lies outside it.
    EXPECT_EQ(d.glyphs.size() / 4, expected);
    EXPECT_EQ(d.glyphs_in(HouseAdsView::banner_box(BannerPosition::Bottom, kWindow)), 0u);
}

TEST_F(HouseAdsViewTest, BottomBannerFollowsTheWindowAndTheRotation) {
    input().set_window_size(1600, 720);
    house->show_banner(BannerPosition::Bottom);
    frames();
    const auto bottom = HouseAdsView::banner_box(BannerPosition::Bottom, {1600, 720});
    Drawn d = drawn();
    EXPECT_TRUE(d.corner_at({0, 720 - HouseAdsView::kBannerHeight}) && d.corner_at({1600, 720}));
    const std::string before = house->banner_text(BannerPosition::Bottom);
    EXPECT_EQ(d.glyphs_in(bottom), inked(before) + inked("AD"));

    // One whole promotion period moves the banner to its next text.
    house->update(HouseAds::promotion_seconds);
    const std::string after = house->banner_text(BannerPosition::Bottom);
    // Equal counts would let the last check pass with the old text still drawn, so the test stops
    // here if they match.
    ASSERT_NE(inked(before), inked(after));
    frames();
    d = drawn();
    EXPECT_EQ(d.glyphs_in(bottom), inked(after) + inked("AD"));
}

TEST_F(HouseAdsViewTest, PageDimsTheWindowAndShowsTitleAndTextAboveTheWidgets) {
    button("Under", {400, 300}, {400, 200});
    frames();
    const std::size_t widget_vertices = ui_draw_list().vertices.size();
    ASSERT_GT(widget_vertices, 0u);
    show_page();
    const std::string text = house->interstitial_text();
    ASSERT_FALSE(text.empty());

    const Drawn d = drawn();
    EXPECT_TRUE(d.corner_at({0, 0}) && d.corner_at({1280, 720}));
    // Made only to read the default title and badge, which the drawn page is expected to carry.
    const HouseAdsView view;
    EXPECT_EQ(d.glyphs_in(HouseAdsView::card_box(kWindow)), inked(view.title) + inked(text) + inked(view.badge));
    // Drawn after the widgets, so it covers them.
    const auto& vertices = ui_draw_list().vertices;
    // The button starts at (400, 300), so a vertex at the window's origin can only come from the
    // page. Its index shows whether the page was added after the widgets.
    const auto dim_corner = std::find_if(vertices.begin(), vertices.end(),
                                         [](const Vertex2D& v) { return (v.position - Vec2{0, 0}).length() < 0.5f; });
    ASSERT_NE(dim_corner, vertices.end());
    EXPECT_GE(static_cast<std::size_t>(dim_corner - vertices.begin()), widget_vertices);
}

TEST_F(HouseAdsViewTest, APressOnAButtonUnderThePageDoesNotReachIt) {
    Button& under = button("Under", {400, 300}, {400, 200});
    under.on_press = {bind("CallRecorder.Say", "pressed")};
    under.on_click = {bind("CallRecorder.Say", "clicked")};
    frames();
    show_page();
    input().touch_down(1, 600, 400);
    frames();
    // The button must neither light up nor own the finger, and the release must not count as a
    // click. The page stays open because (600, 400) is not on its close button.
    EXPECT_FALSE(under.held());
    EXPECT_EQ(ui->captured_by(1), nullptr);
    input().touch_up(1, 600, 400);
    frames();
    EXPECT_TRUE(recorder().calls.empty());
    EXPECT_TRUE(house->interstitial_showing());
}

TEST_F(HouseAdsViewTest, AButtonHeldWhenThePageOpensLetsGo) {
    Button& under = button("Under", {400, 300}, {400, 200});
    frames();
    input().touch_down(1, 600, 400);
    frames();
    ASSERT_TRUE(under.held());
    // The finger is still down here; opening the page alone has to end the hold within one frame.
    show_page();
    EXPECT_FALSE(under.held());
    EXPECT_EQ(ui->captured_by(1), nullptr);
}

TEST_F(HouseAdsViewTest, TheCloseButtonClosesThePageAndTheEventFollowsOnTheNextUpdate) {
    // A button right under the close button must not get the closing finger either.
    const auto close = HouseAdsView::close_box(kWindow);
    // Reaches 10 pixels past the close button on every side, so the closing finger certainly lies
    // over it.
    Button& under = button("Under", close.min - Vec2{10, 10}, close.size() + Vec2{20, 20});
    under.on_press = {bind("CallRecorder.Say", "pressed")};
    frames();
    show_page();
    input().touch_down(1, 500, 200);  // on the dimmed page, not the button
    frames();
    EXPECT_TRUE(house->interstitial_showing());
    input().touch_up(1, 500, 200);
    frames();

    input().touch_down(2, close.center().x, close.center().y);
    frames();
    EXPECT_FALSE(house->interstitial_showing());
    // The press closes the page at once, but the listener hears of it only from the next update.
    EXPECT_EQ(closes, 0);
    house->update(kFrame);
    EXPECT_EQ(closes, 1);
    // The page is gone when this finger lifts, which leaves the button uncovered; it must still
    // get nothing from a press that began on the page.
    input().touch_up(2, close.center().x, close.center().y);
    frames();
    EXPECT_FALSE(under.held());
    EXPECT_TRUE(recorder().calls.empty());
}

TEST_F(HouseAdsViewTest, TheCloseButtonSitsAtTheTopRightAndScalesWithTheWindow) {
    const auto small = HouseAdsView::close_box(kWindow);
    EXPECT_EQ(small.max.x, 1280 - HouseAdsView::kCloseMargin);
    EXPECT_EQ(small.min.y, HouseAdsView::kCloseMargin);
    // Twice 1280 x 720 in both directions, so size and margin double.
    const auto big = HouseAdsView::close_box({2560, 1440});
    EXPECT_EQ(big.size().x, 2 * HouseAdsView::kCloseSize);
    EXPECT_EQ(big.max.x, 2560 - 2 * HouseAdsView::kCloseMargin);
}

}  // namespace
}  // namespace dl::test
