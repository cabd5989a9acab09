/*
 * Moves a content rect inside its viewport by editing the content's anchored position. measure
 * works out where the content lies and how far it may travel, and dragging, clamping and the
 * normalized position all build on that pair. A position set before layout waits in pending_ until
 * arrange applies it; arrange then clamps the content and syncs the scrollbars.
 */
#include "ui/ScrollView.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Transform.h"
#include "ui/Scrollbar.h"
#include "ui/UiRect.h"

namespace dl {

const UiRect* ScrollView::viewport() const {
    if (const UiRect* c = content.get())
        if (const Transform* p = c->transform().parent())
            if (const UiRect* r = p->game_object().get_component<UiRect>(); r && r->laid_out()) return r;
    return get_component<UiRect>();
}

bool ScrollView::measure(Vec2& top_left, Vec2& range) const {
    const UiRect* c = content.get();
    const UiRect* v = viewport();
    if (!c || !v || !v->laid_out()) return false;
    const auto placed = c->place_in(v->rect_size());
    top_left = placed.top_left_in_parent;
    range = {std::max(0.0f, placed.size.x - v->rect_size().x), std::max(0.0f, placed.size.y - v->rect_size().y)};
    return true;
}

Vec2 ScrollView::normalized_position() const {
    if (pending_) return *pending_;
    Vec2 tl, range;
    if (!measure(tl, range)) return {};
    // Scrolled content has a negative top left: tl.x -50 with range.x 200 reads 0.25. An axis with
    // no room to move reads 0.
    return {range.x > 0 ? clamp01(-tl.x / range.x) : 0, range.y > 0 ? clamp01(-tl.y / range.y) : 0};
}

void ScrollView::set_normalized_position(Vec2 p) {
    p = {clamp01(p.x), clamp01(p.y)};
    Vec2 tl, range;
    UiRect* c = content.get();
    if (!c || !measure(tl, range)) {
        pending_ = p;  // applied once the view has been laid out
        return;
    }
    // normalized_position answers from pending_ while it is set, so it must be cleared once the
    // real move is made.
    pending_.reset();
    // Adds only the gap between wanted and present top left, so anchors and pivot stay out of it:
    // p.x 0.5, range.x 200 and tl.x -50 add -50, which puts the edge at -100.
    c->anchored_position.x += -p.x * range.x - tl.x;
    c->anchored_position.y += -p.y * range.y - tl.y;
}

void ScrollView::keep_inside() {
    Vec2 tl, range;
    UiRect* c = content.get();
    if (!c || !measure(tl, range)) return;
    c->anchored_position.x += std::clamp(tl.x, -range.x, 0.0f) - tl.x;
    c->anchored_position.y += std::clamp(tl.y, -range.y, 0.0f) - tl.y;
}

bool ScrollView::pointer_down(const PointerEvent&) { return interactable && content.get() != nullptr; }

void ScrollView::pointer_move(const PointerEvent& e) {
    UiRect* c = content.get();
    const UiRect* v = viewport();
    if (!c || !v || !v->laid_out()) return;
    // The drag arrives in window pixels; the inverse linear part turns it into the viewport's own
    // units.
    const Vec2 d = v->to_window().inverse().apply_linear(e.delta);
    if (horizontal) c->anchored_position.x += d.x;
    if (vertical) c->anchored_position.y += d.y;
    keep_inside();
}

void ScrollView::arrange() {
    if (pending_) set_normalized_position(*pending_);
    keep_inside();
    Vec2 tl, range;
    if (!measure(tl, range)) return;
    const UiRect* v = viewport();
    const Vec2 view = v->rect_size();
    Vec2 n = normalized_position();
    // A scrollbar moved since we last wrote it drives the view; otherwise it follows.
    auto sync = [&](Scrollbar* bar, float& written, float& axis, float view_len, float range_len) {
        if (!bar) return;
        // written starts at -1, so the first sync overwrites the bar's value instead of obeying
        // it.
        if (written >= 0 && bar->value != written) {
            axis = clamp01(bar->value);
            set_normalized_position(n);
        }
        bar->value = axis;
        // The handle shows the visible share: a view of 100 with range 300 gives 0.25.
        bar->size = view_len + range_len > 0 ? view_len / (view_len + range_len) : 1;
        written = bar->value;
    };
    // Both calls share n, so a move by the vertical bar keeps the x the horizontal bar has just
    // set.
    sync(horizontal_scrollbar.get(), written_h_, n.x, view.x, range.x);
    sync(vertical_scrollbar.get(), written_v_, n.y, view.y, range.y);
}

}  // namespace dl

DL_COMPONENT_AS(dl::ScrollView, ScrollView) {
    DL_REGISTER_FIELDS(DL_SCROLL_VIEW_FIELDS);
    t.property<dl::Vec2>("normalized_position", &dl::ScrollView::normalized_position,
                         &dl::ScrollView::set_normalized_position);
}
