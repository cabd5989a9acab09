/*
 * Lays out and draws the banners and the full-screen page, and claims pointers while the page
 * shows. draw() and take_pointers() each ask ads() for the current state and do nothing unless the
 * service is a HouseAds; the view itself keeps just its two fixed texts and the text meshes. Both
 * take the close button from the same static function, so it is pressed where it is drawn as long
 * as both get the same window size. Shapes are painted in call order, later ones on top.
 */
#include "ui/HouseAdsView.h"

#include <algorithm>
#include <cmath>

#include "render/DrawList2D.h"
#include "services/HouseAds.h"
#include "ui/Affine2D.h"
#include "ui/DrawBuilder.h"
#include "ui/FontFolder.h"
#include "ui/GlyphAtlas.h"
#include "ui/ShapeGeometry.h"

namespace dl {
namespace {

constexpr Color kPlate{0.05f, 0.06f, 0.08f, 0.74f};
constexpr Color kAccent{0.98f, 0.62f, 0.16f, 1};
constexpr Color kDim{0.0f, 0.0f, 0.02f, 0.62f};
constexpr Color kCard{0.11f, 0.12f, 0.15f, 0.97f};
constexpr Color kCardEdge{1, 1, 1, 0.08f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kSoftText{0.86f, 0.88f, 0.92f, 1};
constexpr Color kCloseFace{0.96f, 0.96f, 0.97f, 0.96f};
constexpr Color kCloseCross{0.10f, 0.11f, 0.14f, 1};

// Picks the banner's slot in the label arrays; a position other than Top uses slot 1.
std::size_t index_of(BannerPosition position) { return position == BannerPosition::Top ? 0 : 1; }

void shape(DrawBuilder& b, const HouseAdsView::Box& box, ImageShape kind, float radius, Color color) {
    std::vector<Vec2> points;
    ShapeParams p;
    p.shape = kind;
    p.size = box.size();
    p.corner_radius = radius;
    append_shape(p, points);
    b.triangles(Affine2D::translation(box.min), points.data(), points.size(), color);
}

HouseAdsView::Box inset(const HouseAdsView::Box& box, float by) { return {box.min + Vec2{by, by}, box.max - Vec2{by, by}}; }

}  // namespace

float HouseAdsView::scale_for(Vec2 window) {
    // 1920 x 1080 gives 1.5; 1280 x 1440 gives 1, since the tighter axis wins. The lower bound
    // keeps the scale above zero for an empty window.
    return std::max(1e-3f, std::min(window.x / 1280.0f, window.y / 720.0f));
}

HouseAdsView::Box HouseAdsView::banner_box(BannerPosition position, Vec2 window) {
    // At 1920 x 1080 this is 84, so the bottom strip covers y 996 to 1080.
    const float h = std::round(kBannerHeight * scale_for(window));
    if (position == BannerPosition::Top) return {{0, 0}, {window.x, h}};
    return {{0, window.y - h}, {window.x, window.y}};
}

HouseAdsView::Box HouseAdsView::card_box(Vec2 window) {
    const Vec2 size = kCardSize * scale_for(window);
    // At 1920 x 1080 the card is 1140 x 600 and its top left lands on (390, 240).
    const Vec2 min{std::round((window.x - size.x) * 0.5f), std::round((window.y - size.y) * 0.5f)};
    return {min, min + Vec2{std::round(size.x), std::round(size.y)}};
}

HouseAdsView::Box HouseAdsView::close_box(Vec2 window) {
    const float s = scale_for(window);
    // At 1920 x 1080 the size is 96 and the margin 30, so the button spans x 1794 to 1890 and y 30
    // to 126.
    const float size = std::round(kCloseSize * s), margin = std::round(kCloseMargin * s);
    return {{window.x - margin - size, margin}, {window.x - margin, margin + size}};
}

bool HouseAdsView::take_pointers(const std::vector<Touch>& pointers, Vec2 window) {
    auto* house = dynamic_cast<HouseAds*>(&ads());
    if (!house || !house->interstitial_showing()) return false;
    const Box close = close_box(window);
    for (const Touch& t : pointers) {
        // Only a new press counts, so a finger already down when the page appeared cannot close it
        // by sliding onto the button. The test uses the square box, including the corners outside
        // the drawn circle.
        if (t.phase == TouchPhase::Began && close.contains(t.position)) {
            house->close_interstitial();
            break;
        }
    }
    // Also when it just closed: the finger that closed it must not land on what was under it.
    return true;
}

void HouseAdsView::Label::draw(DrawBuilder& b, const std::string& text, const Box& box, float px, bool bold,
                               TextAlign align, bool wrap, Color color) {
    TextLayoutParams p;
    p.pixel_size = static_cast<int>(std::lround(px));
    p.bold = bold;
    p.alignment = align;
    p.box_width = static_cast<int>(std::lround(box.size().x));
    p.box_height = static_cast<int>(std::lround(box.size().y));
    p.wrap = wrap;
    // Passing the generation lets the mesh notice that the font folder changed and its old atlas
    // is gone.
    p.font_generation = font_generation();
    mesh.update(text, p);
    // Without an atlas there is no texture to draw from, so the label is skipped and the shapes
    // around it still show.
    if (!mesh.atlas()) return;
    const Vec2 origin{std::round(box.min.x), std::round(box.min.y)};
    b.glyphs(mesh.atlas()->texture(), mesh.fill(), origin, Affine2D{}, color);
}

void HouseAdsView::draw_banner(DrawBuilder& b, BannerPosition position, const std::string& text, Vec2 window) {
    const float s = scale_for(window);
    const Box plate = banner_box(position, window);
    shape(b, plate, ImageShape::rectangle, 0, kPlate);
    // A hairline on the edge that faces the game, so the strip reads as a separate layer.
    const float line = std::max(1.0f, std::round(2 * s));
    const Box edge = position == BannerPosition::Top ? Box{{0, plate.max.y - line}, plate.max}
                                                     : Box{plate.min, {plate.max.x, plate.min.y + line}};
    shape(b, edge, ImageShape::rectangle, 0, kAccent);

    const std::size_t i = index_of(position);
    const float pad = std::round(12 * s);
    const Box tag{{plate.min.x + pad, plate.min.y + std::round(14 * s)},
                  {plate.min.x + pad + std::round(44 * s), plate.max.y - std::round(14 * s)}};
    shape(b, tag, ImageShape::rounded_rectangle, 6 * s, kAccent);
    banner_badge_[i].draw(b, badge, tag, 16 * s, true, TextAlign::center, false, kCloseCross);
    // The text keeps the window's centre: the same room is left on both sides of it.
    const float side = tag.max.x - plate.min.x + pad;
    // At scale 1 the tag ends at 56 and pad is 12, so side is 68 and a 1280 px wide banner gives
    // the text 68 to 1212, centred on 640. The max keeps the box from turning inside out when the
    // strip is too narrow for both sides.
    const Box words{{plate.min.x + side, plate.min.y}, {std::max(plate.min.x + side, plate.max.x - side), plate.max.y}};
    banner_text_[i].draw(b, text, words, 24 * s, false, TextAlign::center, false, kText);
}

void HouseAdsView::draw_page(DrawBuilder& b, const std::string& text, Vec2 window) {
    const float s = scale_for(window);
    shape(b, {{0, 0}, window}, ImageShape::rectangle, 0, kDim);

    const Box card = card_box(window);
    shape(b, card, ImageShape::rounded_rectangle, 22 * s, kCardEdge);
    // The rim is the part of the larger rectangle left showing around this inset one. The radius
    // shrinks by the same 2 units as the inset, which keeps the rim even at the corners.
    shape(b, inset(card, std::max(1.0f, std::round(2 * s))), ImageShape::rounded_rectangle, 20 * s, kCard);

    const float pad = std::round(32 * s);
    const Box tag{{card.min.x + pad, card.min.y + pad}, {card.min.x + pad + std::round(44 * s), card.min.y + pad + std::round(28 * s)}};
    shape(b, tag, ImageShape::rounded_rectangle, 6 * s, kAccent);
    card_badge_.draw(b, badge, tag, 16 * s, true, TextAlign::center, false, kCloseCross);

    // Rows at scale 1, measured from the card's top: tag 32 to 60, heading 70 to 130, rule 138 to
    // 143, body 166 to 368.
    const Box heading{{card.min.x + pad, card.min.y + std::round(70 * s)}, {card.max.x - pad, card.min.y + std::round(130 * s)}};
    title_.draw(b, title, heading, 44 * s, true, TextAlign::center, false, kText);
    const float rule_w = std::round(120 * s), rule_h = std::max(2.0f, std::round(5 * s));
    const float rule_x = std::round(card.center().x - rule_w * 0.5f);
    shape(b, {{rule_x, heading.max.y + std::round(8 * s)}, {rule_x + rule_w, heading.max.y + std::round(8 * s) + rule_h}},
          ImageShape::rounded_rectangle, rule_h * 0.5f, kAccent);

    const Box body{{card.min.x + pad, heading.max.y + std::round(36 * s)}, {card.max.x - pad, card.max.y - pad}};
    page_text_.draw(b, text, body, 32 * s, false, TextAlign::center, true, kSoftText);

    const Box close = close_box(window);
    shape(b, close, ImageShape::circle, 0, kCloseFace);
    // The cross: two bars turned either way about the button's centre.
    const float len = close.size().x * 0.44f, thick = std::max(2.0f, close.size().x * 0.09f);
    // The bar is centred on the origin, so each rotation turns it about its own middle before the
    // translation puts it on the button.
    const Vec2 bar[6] = {{-len * 0.5f, -thick * 0.5f}, {len * 0.5f, -thick * 0.5f}, {len * 0.5f, thick * 0.5f},
                         {-len * 0.5f, -thick * 0.5f}, {len * 0.5f, thick * 0.5f}, {-len * 0.5f, thick * 0.5f}};
    for (float turn : {45.0f, -45.0f})
        b.triangles(Affine2D::translation(close.center()) * Affine2D::rotation(turn), bar, 6, kCloseCross);
}

void HouseAdsView::draw(DrawList2D& out, Vec2 window) {
    const auto* house = dynamic_cast<const HouseAds*>(&ads());
    if (!house || window.x <= 0 || window.y <= 0) return;
    DrawBuilder b(out);
    // Banners go first, so the page's dimming layer covers them.
    for (BannerPosition p : {BannerPosition::Top, BannerPosition::Bottom})
        if (house->banner_visible(p)) draw_banner(b, p, house->banner_text(p), window);
    if (house->interstitial_showing()) draw_page(b, house->interstitial_text(), window);
}

HouseAdsView& house_ads_view() {
    static HouseAdsView view;
    return view;
}

}  // namespace dl
