#pragma once
// The UI's frame: once input has latched a frame's pointers (before the first fixed step, or
// after none ran), lay out every canvas, route each pointer to the widget it pressed and tick the
// widgets (keys, springs); at render, lay out again and fill ui_draw_list().
//
// Routing: a pointer that goes down is offered to the topmost raycast-target graphic under it
// (reverse draw order, canvases by sort order), then to the nearest widget on that object or
// above it that accepts it; it stays with that widget until it is released or cancelled. A
// graphic with no widget above it swallows the pointer. An open drop-down's list is above
// everything on its canvas.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Engine.h"
#include "core/Ref.h"
#include "ui/Affine2D.h"
#include "ui/PointerHandler.h"

namespace dl {

class Canvas;
class Dropdown;
class Image;
class ScrollView;
class Text;
class UiRect;
struct DrawList2D;

class UiSystem final : public System {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void begin_frame(float) override { routed_ = false; }
    void before_fixed_step() override { route_once(); }
    void after_fixed_steps() override { route_once(); }
    void render() override;
    // Headless runs have nothing to show the UI on, so they lay it out and route pointers but
    // build no draw list.
    void set_drawing(bool on) { drawing_ = on; }

    // The steps, for tests and benchmarks.
    void layout();
    void route_pointers();
    void tick_widgets(float unscaled_dt);
    void build(DrawList2D& out);

    // The widget a pointer is held by, or nullptr.
    Component* captured_by(std::int64_t pointer_id) const;
    std::size_t node_count() const { return nodes_.size(); }

private:
    bool drawing_ = true;
    struct LayoutInputs {
        Vec2 anchor_min, anchor_max, pivot, anchored_position, size;
        Quat rotation;
        Vec3 scale;
        Vec2 parent_size;
        float canvas_scale = 0;
    };
    static_assert(sizeof(LayoutInputs) == 20 * sizeof(float), "compared byte for byte: no padding");
    struct Node {
        GameObject* object;
        UiRect* rect;
        Image* image;
        Text* text;
        Dropdown* dropdown;
        Component* widget;  // the first pointer handler on the object
        ClipRect clip;
        int canvas;
        int parent = -1;              // the node laid out around this one; -1 for a canvas
        ScrollView* scroll = nullptr; // the object's own scroll view, which may clip its children
        PointerHandler* handler = nullptr;  // the widget, as a pointer handler
        // What the node passes on to its children, from the last layout.
        Affine2D to_window{};
        Vec2 size{};
        ClipRect child_clip{};
        // What the last layout placed the rect from; a rect whose inputs and parent are as they
        // were keeps its place, so a frame lays out only what moved.
        LayoutInputs placed_from{};
        bool placed = false;
        bool moved = true;  // to_window or size changed in the last layout
    };
    struct Capture {
        Ref<Component> widget;
        bool may_pass_to_scroll;
        Vec2 press_position;
    };

    void route_once();
    // The tree of nodes, walked from the canvases again only when the scene's objects, their
    // active flags, enabled components or parents changed; every layout places the nodes.
    void collect();
    void collect_canvas(Canvas& canvas, int index);
    void keep_places();
    void collect(GameObject& object, int parent, int canvas);
    void place(Vec2 window);
    Component* press(const PointerEvent& e);
    bool hits(const Node& n, Vec2 p) const;
    void pass_to_scroll_view(std::int64_t id, Capture& c, const PointerEvent& e);

    Engine& engine_;
    bool routed_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<float> canvas_scales_;  // each canvas's scale for the window, this layout
    std::vector<Node> nodes_;
    std::vector<Node> previous_nodes_;  // the tree before the last collect (only compared)
    // What the nodes were collected from.
    const Scene* collected_scene_ = nullptr;
    std::uint64_t collected_stamp_ = 0;
    std::vector<Canvas*> collected_canvases_;
    std::unordered_map<std::int64_t, Capture> captures_;
};

PointerHandler* as_handler(Component* c);

}  // namespace dl
