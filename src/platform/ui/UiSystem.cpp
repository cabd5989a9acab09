/*
 * Lays out the canvases, routes pointers to widgets, ticks the widgets and draws the result.
 * Layout flattens the canvas trees into nodes_, parents before children; drawing walks that list
 * forwards and a press walks it backwards, so what is drawn last is hit first. The list is
 * collected again when the scene, its hierarchy stamp or the sorted canvases change, and place
 * then updates positions in one pass. A widget that accepts a press is kept in captures_ under the
 * pointer's id and gets that pointer's later events until release, cancellation or a handover to a
 * scroll view.
 */
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/GameObject.h"
#include "core/Modules.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "render/DrawList2D.h"
#include "ui/Canvas.h"
#include "ui/DrawBuilder.h"
#include "ui/Dropdown.h"
#include "ui/HouseAdsView.h"
#include "ui/Image.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace dl {
namespace {

// The upright box around all four corners, so a rotated rect gets bounds larger than itself.
ClipRect window_bounds(const UiRect& r) {
    const Vec2 s = r.rect_size();
    const Affine2D& m = r.to_window();
    const Vec2 c[4] = {m.apply({0, 0}), m.apply({s.x, 0}), m.apply({s.x, s.y}), m.apply({0, s.y})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Rounds outwards to whole pixels: x from 10.2 to 20.5 gives a left edge of 10 and a width of
    // 11.
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    const int w = std::max(1, static_cast<int>(std::ceil(x1)) - ix), h = std::max(0, static_cast<int>(std::ceil(y1)) - iy);
    return {ix, iy, w, h};
}

bool usable(const Component* c) { return c && c->is_active_and_enabled(); }

bool same(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The UI's component types, looked up once: comparing a component's registered type is much
// cheaper than a dynamic_cast per component per pass, and the UI visits every one twice a frame.
struct UiKinds {
    const TypeInfo* rect;
    const TypeInfo* image;
    const TypeInfo* text;
    const TypeInfo* dropdown;
    std::vector<const TypeInfo*> handlers;
};

// Filled on the first call and then kept, so the types must be registered by then.
const UiKinds& ui_kinds() {
    static const UiKinds kinds = [] {
        const Registry& r = Registry::instance();
        UiKinds k{r.find(typeid(UiRect)), r.find(typeid(Image)), r.find(typeid(Text)), r.find(typeid(Dropdown)), {}};
        // A new widget type must be named here to be arranged and ticked. Presses do not use this
        // list: press asks each component through as_handler.
        for (const char* name : {"Button", "Dropdown", "ScrollView", "Scrollbar", "Slider", "SteeringWheel"})
            if (const TypeInfo* t = r.find(name)) k.handlers.push_back(t);
        return k;
    }();
    return kinds;
}

}  // namespace

PointerHandler* as_handler(Component* c) { return c ? c->as<PointerHandler>() : nullptr; }

void UiSystem::route_once() {
    if (routed_) return;
    // Set before the work, so a call made from inside a widget's callback returns at once. Layout
    // goes first because hit tests read its nodes and rects, and ticks come last so that widgets
    // have already seen the new input.
    routed_ = true;
    layout();
    route_pointers();
    tick_widgets(engine_.time().unscaled_delta);
}

void UiSystem::render() {
    // Layout runs again because widgets may have changed the tree or their rects since routing,
    // and it runs even when drawing is off, so the rects stay current.
    layout();
    if (!drawing_) return;
    DrawList2D& list = ui_draw_list();
    list.clear();
    build(list);
    // Drawn into the same list after the canvases, so it lies on top of them.
    house_ads_view().draw(list, input().window_size());
}

// ---- layout ----

void UiSystem::layout() {
    canvases_.clear();
    for (Canvas* c : Canvas::enabled_canvases()) {
        // The list of enabled canvases can hold some from another engine's scene.
        if (&c->game_object().scene().engine() != &engine_ || !c->is_active_and_enabled()) continue;
        // A canvas inside another is laid out as part of it.
        const Transform* p = c->transform().parent();
        // The search starts at the parent so that the canvas does not find itself.
        if (p && p->game_object().get_component_in_parent<Canvas>()) continue;
        canvases_.push_back(c);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        // Ties in sort_order go to the canvas enabled earlier, which then lies underneath.
        return a->sort_order != b->sort_order ? a->sort_order < b->sort_order : a->enable_serial() < b->enable_serial();
    });
    const Vec2 window = input().window_size();
    // A widget's arrange may switch objects on or off; then the tree is walked again.
    for (int pass = 0; pass < 4; ++pass) {
        const Scene& scene = engine_.scene();
        // The canvas list is compared too, since nodes hold indexes into it and a mere change of
        // order would make them point at the wrong canvas.
        if (&scene != collected_scene_ || scene.hierarchy_stamp() != collected_stamp_ || canvases_ != collected_canvases_)
            collect();
        place(window);
        // An unchanged stamp means no arrange altered the tree. The limit of four passes stops
        // widgets that keep switching objects from looping forever.
        if (scene.hierarchy_stamp() == collected_stamp_) break;
    }
}

void UiSystem::collect() {
    const Scene& scene = engine_.scene();
    collected_scene_ = &scene;
    collected_stamp_ = scene.hierarchy_stamp();
    collected_canvases_ = canvases_;
    // The old list is set aside rather than dropped, because keep_places reads the earlier
    // positions from it.
    previous_nodes_.swap(nodes_);
    nodes_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) collect_canvas(*canvases_[i], static_cast<int>(i));
    keep_places();
}

// A panel switched on or off changes the tree, not the places of the rest: nodes still there under
// the same parent keep what the last layout gave them. The lists are in the same tree order, so a
// short look ahead finds each node's old self.
void UiSystem::keep_places() {
    // j stands just past the last match. A new object finds no old self and leaves j where it was,
    // so the nodes after it still match; the limit of 64 keeps the whole search roughly linear.
    std::size_t j = 0;
    for (Node& n : nodes_) {
        if (n.parent < 0) continue;
        const GameObject* parent = nodes_[static_cast<std::size_t>(n.parent)].object;
        for (std::size_t k = j; k < previous_nodes_.size() && k < j + 64; ++k) {
            const Node& old = previous_nodes_[k];
            if (old.object != n.object) continue;
            j = k + 1;
            // Parents are compared as objects because their indexes shift between the two lists.
            const GameObject* old_parent = old.parent < 0 ? nullptr : previous_nodes_[static_cast<std::size_t>(old.parent)].object;
            // The rect must still hold that place (an object made where a destroyed one was is not it).
            // A node without a rect only passes its parent's place on.
            if (old.placed && old.rect == n.rect && old_parent == parent &&
                (!n.rect || (n.rect->laid_out() && same(n.rect->to_window(), old.to_window) && n.rect->rect_size() == old.size))) {
                n.placed_from = old.placed_from;
                n.to_window = old.to_window;
                n.size = old.size;
                n.placed = true;
            }
            break;
        }
    }
}

void UiSystem::collect_canvas(Canvas& canvas, int index) {
    GameObject& go = canvas.game_object();
    // Only the UiRect of the canvas object is looked up for its node; images, texts and widgets
    // are sought on its descendants.
    nodes_.push_back({&go, go.get_component<UiRect>(), nullptr, nullptr, nullptr, nullptr, {}, index});
    const int self = static_cast<int>(nodes_.size()) - 1;
    for (Transform* child : go.transform().children()) collect(child->game_object(), self, index);
}

void UiSystem::collect(GameObject& go, int parent, int canvas) {
    // An inactive or dying object takes its whole subtree out of layout, drawing and hit tests.
    if (!go.active_in_hierarchy() || go.destroying()) return;
    Node n{&go, nullptr, nullptr, nullptr, nullptr, nullptr, {}, canvas};
    n.parent = parent;
    const UiKinds& kinds = ui_kinds();
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        const TypeInfo* type = c->type_info();
        if (!type) continue;
        // The first component of each type on an object wins; later ones of that type are ignored.
        if (type == kinds.rect && !n.rect) n.rect = static_cast<UiRect*>(c);
        else if (type == kinds.image && !n.image) n.image = static_cast<Image*>(c);
        else if (type == kinds.text && !n.text) n.text = static_cast<Text*>(c);
        if (type == kinds.dropdown && !n.dropdown) n.dropdown = static_cast<Dropdown*>(c);
        // A Dropdown matches here as well as above: n.dropdown serves drawing, while n.widget and
        // n.handler serve arranging and ticking.
        if (!n.widget && std::find(kinds.handlers.begin(), kinds.handlers.end(), type) != kinds.handlers.end()) {
            n.widget = c;
            n.handler = as_handler(c);
        }
    }
    // Sought only beside a rect, since the clip is taken from the rect's bounds.
    if (n.rect) n.scroll = go.get_component<ScrollView>();
    nodes_.push_back(n);
    // An index rather than a reference, because the recursion below appends to nodes_ and may move
    // its storage.
    const int self = static_cast<int>(nodes_.size()) - 1;
    for (Transform* child : go.transform().children()) collect(child->game_object(), self, canvas);
}

// Parents come before their children in the list, so one pass in order places every rect in the
// rect around it.
void UiSystem::place(Vec2 window) {
    canvas_scales_.clear();
    for (const Canvas* c : canvases_) canvas_scales_.push_back(c->scale_for(window));
    for (Node& n : nodes_) {
        const float s = canvas_scales_[static_cast<std::size_t>(n.canvas)];
        if (n.parent < 0) {
            const Canvas& canvas = *canvases_[static_cast<std::size_t>(n.canvas)];
            const Affine2D to_window = Affine2D::scaling({s, s});
            const Vec2 size = canvas.size_for(window);
            // moved is passed down: a child whose parent moved is placed again even if its own
            // inputs are unchanged.
            n.moved = !n.placed || !same(to_window, n.to_window) || size != n.size;
            n.placed = true;
            n.to_window = to_window;
            n.size = size;
            n.clip = {};
            n.child_clip = {};
            if (n.rect) n.rect->set_layout(n.to_window, n.size, {0, 0}, s);
            continue;
        }
        const Node& p = nodes_[static_cast<std::size_t>(n.parent)];
        n.clip = p.child_clip;
        // An object without a rect is transparent to layout: its children see the size and matrix
        // of the parent above it.
        if (!n.rect) {
            n.moved = p.moved || !n.placed;
            n.placed = true;
            n.to_window = p.to_window;
            n.size = p.size;
        } else {
            const UiRect& r = *n.rect;
            const Transform& t = r.transform();
            // The struct holds the parent's size but not its matrix, so a parent that merely
            // shifted shows only through p.moved.
            const LayoutInputs in{r.anchor_min, r.anchor_max, r.pivot, r.anchored_position, r.size,
                                  t.local_rotation(), t.local_scale(), p.size, s};
            // Bit for bit: cheaper than twenty float compares, and inputs that differ only in the
            // sign of a zero are merely placed again.
            const bool same_inputs = n.placed && !p.moved && std::memcmp(&in, &n.placed_from, sizeof in) == 0;
            n.moved = !same_inputs;
            if (!same_inputs) {
                const auto placed = n.rect->place_in(p.size);
                n.to_window = p.to_window * placed.to_parent;
                n.size = placed.size;
                n.rect->set_layout(n.to_window, n.size, placed.top_left_in_parent, s);
                n.placed_from = in;
                n.placed = true;
            }
        }
        // Called once the widget's own rect is placed and before its children are reached, so what
        // it changes on them counts in this same pass.
        if (n.handler && usable(n.widget)) n.handler->arrange();
        n.child_clip = n.clip;
        // Narrows only what lies below: the view's own graphics keep n.clip, and nested views show
        // just the area they share.
        if (n.rect && usable(n.scroll) && n.scroll->clip) n.child_clip = intersect(n.clip, window_bounds(*n.rect));
    }
}

// ---- drawing ----

void UiSystem::build(DrawList2D& out) {
    DrawBuilder b(out);
    std::size_t canvas_start = 0;
    auto shown = [&](const Node& n) { return n.rect && collected_canvases_[static_cast<std::size_t>(n.canvas)]->drawn(); };
    // Open lists come after everything else in their canvas and without a clip, so they cover
    // their neighbours and may reach outside a scroll view. A later canvas still covers them.
    auto draw_open_lists = [&](std::size_t from, std::size_t to) {
        b.set_clip({});
        for (std::size_t i = from; i < to; ++i) {
            const Node& n = nodes_[i];
            if (shown(n) && usable(n.dropdown) && n.dropdown->is_open()) n.dropdown->draw_list(b, *n.rect);
        }
    };
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // The nodes of one canvas are contiguous, so a change of index marks the end of the
        // previous canvas.
        if (i > 0 && n.canvas != nodes_[i - 1].canvas) {
            draw_open_lists(canvas_start, i);
            canvas_start = i;
        }
        if (!shown(n)) continue;
        b.set_clip(n.clip);
        // The order sets the layering on one object: image, then text, then caption.
        if (usable(n.image)) n.image->draw(b, *n.rect);
        if (usable(n.text)) n.text->draw(b, *n.rect);
        if (usable(n.dropdown)) n.dropdown->draw_caption(b, *n.rect);
    }
    // The last canvas has no node after it to trigger its lists in the loop.
    draw_open_lists(canvas_start, nodes_.size());
}

// ---- pointers ----

bool UiSystem::hits(const Node& n, Vec2 p) const {
    // The clip is tested in window pixels, so the part of a graphic scrolled out of view cannot be
    // pressed.
    if (!n.rect || !n.clip.contains(p)) return false;
    const bool image = usable(n.image) && n.image->raycast_target;
    const bool text = usable(n.text) && n.text->raycast_target;
    if (!image && !text) return false;
    const Vec2 local = n.rect->window_to_local(p);
    const Vec2 size = n.rect->rect_size();
    // A rect scaled to zero on an axis has no inverse, which makes the local point meaningless.
    if (n.rect->to_window().determinant() == 0) return false;
    // An image decides by its own hit test, a text by its plain rect, edges included.
    if (image && n.image->hit(local, size)) return true;
    return text && local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

Component* UiSystem::press(const PointerEvent& e) {
    // Open lists first: they lie above their canvas, and a tap elsewhere closes them.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (usable(it->dropdown) && it->dropdown->is_open() && it->dropdown->pointer_down(e)) return it->dropdown;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!hits(*it, e.position)) continue;
        // Climbs from the graphic that was hit, so a press on an icon can reach the button above
        // it. A widget that refuses the press leaves it to its ancestors, and the climb ends after
        // the canvas object's own components.
        for (GameObject* g = it->object; g;) {
            for (const auto& owned : g->components())
                if (PointerHandler* h = as_handler(owned.get()); h && usable(owned.get()) && h->pointer_down(e))
                    return owned.get();
            if (g->get_component<Canvas>()) break;
            Transform* p = g->transform().parent();
            g = p ? &p->game_object() : nullptr;
        }
        return nullptr;  // a graphic with no widget above it swallows the pointer
    }
    return nullptr;
}

void UiSystem::pass_to_scroll_view(std::int64_t id, Capture& c, const PointerEvent& e) {
    // Cleared before any test, so a press gets one try at a handover, whether or not it succeeds.
    c.may_pass_to_scroll = false;
    Component* current = c.widget.get();
    const Transform* p = current->transform().parent();
    ScrollView* sv = p ? p->game_object().get_component_in_parent<ScrollView>() : nullptr;
    if (!usable(sv)) return;
    const Vec2 travel = e.position - e.press_position;
    // The drag must move along an axis the view scrolls: a purely vertical drag does not go to a
    // horizontal-only view.
    if (!(sv->horizontal && std::fabs(travel.x) > 0) && !(sv->vertical && std::fabs(travel.y) > 0)) return;
    // The view is pressed where the finger first went down and then moved by the whole travel, so
    // the distance spent reaching the threshold is not lost.
    PointerEvent start = e;
    start.position = e.press_position;
    if (!sv->pointer_down(start)) return;
    // Cancelled only once the view has accepted; after a refusal the widget keeps the pointer.
    as_handler(current)->pointer_cancel(id);
    c.widget = Ref<Component>(sv);
    PointerEvent moved = e;
    moved.delta = travel;
    sv->pointer_move(moved);
}

void UiSystem::route_pointers() {
    const auto& pointers = input().pointers();
    if (house_ads_view().take_pointers(pointers, input().window_size())) {
        // A full-screen ad covers every widget: held ones let go, and nothing new reaches them.
        auto taken = std::move(captures_);
        // The captures now live in a local, so a cancel callback cannot disturb the loop below. A
        // moved-from map has no guaranteed content, hence the clear.
        captures_.clear();
        for (auto& [id, c] : taken)
            if (Component* w = c.widget.get(); usable(w)) as_handler(w)->pointer_cancel(id);
        return;
    }
    // Widgets that went away lose their pointers; pointers that vanished are cancelled.
    for (auto it = captures_.begin(); it != captures_.end();) {
        Component* w = it->second.widget.get();
        const bool present = std::any_of(pointers.begin(), pointers.end(), [&](const Touch& t) { return t.id == it->first; });
        if (!usable(w)) {
            it = captures_.erase(it);
        } else if (!present) {
            as_handler(w)->pointer_cancel(it->first);
            it = captures_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Touch& t : pointers) {
        auto found = captures_.find(t.id);
        // The press position starts as the current one, which is right for a new press; for a held
        // pointer the captured position replaces it below.
        PointerEvent e{t.id, t.position, t.delta, t.position};
        if (t.phase == TouchPhase::Began) {
            if (found != captures_.end()) {  // a new press under an old id: the old one is over
                if (Component* w = found->second.widget.get()) as_handler(w)->pointer_cancel(t.id);
                captures_.erase(found);
            }
            if (Component* w = press(e)) {
                captures_[t.id] = {Ref<Component>(w), as_handler(w)->passes_drag_to_scroll(), t.position};
            }
            continue;
        }
        // A pointer that no widget took at its press stays ignored until it begins again.
        if (found == captures_.end()) continue;
        Capture& c = found->second;
        Component* w = c.widget.get();
        e.press_position = c.press_position;
        switch (t.phase) {
            case TouchPhase::Moved:
                if (c.may_pass_to_scroll && (e.position - e.press_position).length() > ScrollView::kDragThreshold) {
                    pass_to_scroll_view(t.id, c, e);
                    // The view has already been given this movement, so sending it to the old
                    // widget as well would handle it twice.
                    if (c.widget.get() != w) break;
                }
                as_handler(w)->pointer_move(e);
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: {
                const UiRect* r = w->get_component<UiRect>();
                // Tells the widget whether the release was inside its rect. Only the rect counts
                // here, not the clip around it.
                const bool over = r && r->contains_window_point(t.position);
                // Erased before the callback, so the widget no longer counts as holding the
                // pointer while it reacts. c and found are invalid from here on; w and over are
                // copies.
                captures_.erase(found);
                as_handler(w)->pointer_up(e, over);
                break;
            }
            case TouchPhase::Canceled:
                captures_.erase(found);
                as_handler(w)->pointer_cancel(t.id);
                break;
            // Dealt with before the switch; listed so that each phase has its case.
            case TouchPhase::Began: break;
        }
    }
}

void UiSystem::tick_widgets(float dt) {
    for (const Node& n : nodes_)
        if (n.handler && usable(n.widget)) n.handler->tick(dt);
}

Component* UiSystem::captured_by(std::int64_t id) const {
    // Null when no widget holds the pointer.
    auto it = captures_.find(id);
    return it == captures_.end() ? nullptr : it->second.widget.get();
}

}  // namespace dl

DL_SYSTEM_FACTORY(ui) {
    auto ui = std::make_unique<dl::UiSystem>(engine);
    // A headless run still lays out, routes pointers and ticks widgets; only the draw list is left
    // unbuilt.
    ui->set_drawing(!options.headless);
    return ui;
}
