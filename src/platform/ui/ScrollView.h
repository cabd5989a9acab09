#pragma once
// A scroll view: its `content` rect (a child, larger than the view) is moved by dragging a
// finger, kept within the view's edges, and what lies outside the view's rect is clipped.
// normalized_position is (0,0) with the content's top left showing and (1,1) with its bottom
// right showing. Optional scrollbars follow the position and move it when dragged. A drag that
// starts on a button inside the view passes to the view once it has moved a little.
#include <cstdint>
#include <optional>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/PointerHandler.h"

namespace dl {

class Scrollbar;
class UiRect;

#define DL_SCROLL_VIEW_FIELDS(FIELD)            \
    FIELD(Ref<UiRect>, content)                 \
    FIELD(bool, horizontal, true)               \
    FIELD(bool, vertical, true)                 \
    FIELD(bool, interactable, true)             \
    FIELD(bool, clip, true)                     \
    FIELD(Ref<Scrollbar>, horizontal_scrollbar) \
    FIELD(Ref<Scrollbar>, vertical_scrollbar)

class ScrollView final : public Component, public PointerHandler {
public:
    // Finger travel in window pixels before a drag leaves a button for the view.
    static constexpr float kDragThreshold = 10;

    DL_FIELDS(DL_SCROLL_VIEW_FIELDS)

    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 p);

    bool pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void arrange() override;

private:
    const UiRect* viewport() const;
    // The content's top left in the view and how far it can move, in reference units.
    bool measure(Vec2& top_left, Vec2& range) const;
    void keep_inside();
    std::optional<Vec2> pending_;
    float written_h_ = -1, written_v_ = -1;
};

}  // namespace dl
