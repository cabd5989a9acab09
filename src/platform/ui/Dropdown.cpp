/*
 * Shows the chosen option as a caption and, while open, a list of rows directly below the rect. A
 * press records whether it landed on a row or on the caption, and the release acts only if it
 * lands on the same target. Value changes go through notify_if_changed(), which compares with the
 * last announced value, so each change calls on_value_changed once. Hit testing in item_at() and
 * drawing in draw_list() share the same row layout and must change together.
 */
#include "ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "ui/DrawBuilder.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace dl {
namespace {

constexpr float kPadding = 10;

}  // namespace

void Dropdown::show() {
    // With nothing to list, or while not interactable, the dropdown stays as it is.
    if (interactable && !options.empty()) open_ = true;
}

void Dropdown::hide() {
    open_ = false;
    // Forgets the pressed row too, so a release after closing cannot choose from a list that is
    // gone.
    pressed_item_ = -1;
}

void Dropdown::set_value(int index) {
    // Stored without a range check; an index outside the options gives an empty caption and a
    // logged message when drawn.
    value = index;
    notify_if_changed();
}

void Dropdown::use_alternative_options() {
    if (alternative_options.empty()) return;
    // Only overlapping entries are replaced, so the option count and the meaning of value stay the
    // same. With 3 options and 2 alternatives, the third option keeps its text.
    const std::size_t n = std::min(options.size(), alternative_options.size());
    std::copy_n(alternative_options.begin(), n, options.begin());
    if (alternative_options.size() != options.size())
        log_once("ui.dropdown.alternatives." + game_object().path(),
                 game_object().path() + ": Dropdown.alternative_options: " + std::to_string(alternative_options.size()) +
                     " entries for " + std::to_string(options.size()) + " options");
}

std::string Dropdown::caption() const {
    return value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
}

void Dropdown::notify_if_changed() {
    if (!ready_ || value == notified_) return;
    // Recorded before the bindings run, so a handler that sets the same value again does not
    // trigger another round.
    notified_ = value;
    invoke_bindings(on_value_changed, *this, "on_value_changed", nlohmann::json(value));
}

void Dropdown::start() {
    // The initial value becomes the baseline and is not announced; the same holds for a
    // set_value() made before start().
    notified_ = value;
    ready_ = true;
}

void Dropdown::on_disable() { hide(); }

// An item_height of zero or less means rows as tall as the dropdown itself.
float Dropdown::row_height(const UiRect& rect) const { return item_height > 0 ? item_height : rect.rect_size().y; }

int Dropdown::item_at(Vec2 window_point) const {
    const UiRect* rect = get_component<UiRect>();
    if (!open_ || !rect || !rect->laid_out()) return -1;
    const Vec2 p = rect->window_to_local(window_point);
    const float h = row_height(*rect), top = rect->rect_size().y;
    // Row 0 starts at the rect's bottom edge, since y grows downward. Rejecting points above it
    // also matters because the cast below truncates toward zero and would turn a slightly negative
    // result into row 0.
    if (p.x < 0 || p.x > rect->rect_size().x || p.y < top || h <= 0) return -1;
    // With a 40-unit rect and 40-unit rows, y = 130 gives (130 - 40) / 40 = 2.25, so row 2.
    const int i = static_cast<int>((p.y - top) / h);
    return i < static_cast<int>(options.size()) ? i : -1;
}

bool Dropdown::pointer_down(const PointerEvent& e) {
    if (!interactable) return false;
    const UiRect* rect = get_component<UiRect>();
    pressed_item_ = item_at(e.position);
    pressed_caption_ = rect && rect->contains_window_point(e.position);
    // A tap outside an open list closes it and goes no further.
    if (open_ && pressed_item_ < 0 && !pressed_caption_) hide();
    return true;
}

void Dropdown::pointer_up(const PointerEvent& e, bool) {
    const UiRect* rect = get_component<UiRect>();
    if (open_ && pressed_item_ >= 0) {
        // Sliding to another row or off the list before lifting chooses nothing and leaves the
        // list open.
        if (item_at(e.position) == pressed_item_) {
            // Copied first because hide() resets pressed_item_. Closing before set_value() means
            // the bindings see the list already closed.
            const int chosen = pressed_item_;
            hide();
            set_value(chosen);
        }
    } else if (pressed_caption_ && rect && rect->contains_window_point(e.position)) {
        if (open_) hide();
        else show();
    }
    pressed_item_ = -1;
    pressed_caption_ = false;
}

void Dropdown::arrange() {
    // Catches a value written straight to the field, without set_value().
    if (ready_) notify_if_changed();
}

void Dropdown::draw_caption(DrawBuilder& out, const UiRect& rect) {
    const Vec2 size = rect.rect_size();
    const std::string shown = caption();
    if (!options.empty() && (value < 0 || value >= static_cast<int>(options.size())))
        log_once("ui.dropdown.value." + game_object().path(),
                 game_object().path() + ": Dropdown.value: " + std::to_string(value) + " is not an entry (" +
                     std::to_string(options.size()) + " options)");
    // The arrow is at most 18 units wide. For a 200 x 40 rect it is 14, which leaves the text 200
    // - 30 - 14 = 156 units: padding at the left, before the arrow and at the right edge.
    const float arrow = std::min(size.y * 0.35f, 18.0f);
    caption_.update(shown, text_params(rect, {size.x - 3 * kPadding - arrow, size.y}, font_size, false,
                                         TextAlign::left, false, 1, 0));
    draw_text_mesh(out, caption_, rect, {kPadding, 0}, text_color, {}, false, {}, {});
    // The small arrow at the right says it opens.
    const float ax = size.x - kPadding - arrow, ay = size.y * 0.5f;
    const Vec2 down[3] = {{ax, ay - arrow * 0.3f}, {ax + arrow, ay - arrow * 0.3f}, {ax + arrow * 0.5f, ay + arrow * 0.3f}};
    // The points are listed so that both arrows wind the same way.
    const Vec2 up[3] = {{ax, ay + arrow * 0.3f}, {ax + arrow * 0.5f, ay - arrow * 0.3f}, {ax + arrow, ay + arrow * 0.3f}};
    out.triangles(rect.to_window(), open_ ? up : down, 3, text_color);
}

void Dropdown::draw_list(DrawBuilder& out, const UiRect& rect) {
    if (!open_) return;
    const Vec2 size = rect.rect_size();
    const float h = row_height(rect);
    const std::size_t n = options.size();
    // One text mesh per option, so the count follows the options when they change.
    items_.resize(n);
    const float bottom = size.y + h * static_cast<float>(n);
    const Affine2D& m = rect.to_window();
    const Vec2 bg[6] = {{0, size.y}, {size.x, size.y}, {size.x, bottom}, {0, size.y}, {size.x, bottom}, {0, bottom}};
    // Background, highlight and text are appended in this order so that each is drawn over the one
    // before.
    out.triangles(m, bg, 6, list_color);
    for (std::size_t i = 0; i < n; ++i) {
        const float y = size.y + h * static_cast<float>(i);
        // A value outside the options matches no row, so nothing is highlighted.
        if (static_cast<int>(i) == value) {
            const Vec2 hl[6] = {{0, y}, {size.x, y}, {size.x, y + h}, {0, y}, {size.x, y + h}, {0, y + h}};
            out.triangles(m, hl, 6, highlight_color);
        }
        items_[i].update(options[i], text_params(rect, {size.x - 2 * kPadding, h}, font_size, false, TextAlign::left,
                                                 false, 1, 0));
        draw_text_mesh(out, items_[i], rect, {kPadding, y}, text_color, {}, false, {}, {});
    }
}

}  // namespace dl

DL_COMPONENT_AS(dl::Dropdown, Dropdown) {
    DL_REGISTER_FIELDS(DL_DROPDOWN_FIELDS);
    // A null setter leaves is_open and caption without a way to write them here; the list is
    // opened and closed through the show and hide operations.
    t.property<bool>("is_open", &dl::Dropdown::is_open, nullptr);
    t.property<std::string>("caption", &dl::Dropdown::caption, nullptr);
    t.op("show", &dl::Dropdown::show);
    t.op("hide", &dl::Dropdown::hide);
    t.op("set_value", &dl::Dropdown::set_value);
    t.op("use_alternative_options", &dl::Dropdown::use_alternative_options);
}
