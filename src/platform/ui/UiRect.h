#pragma once
// The rect layout of a UI object, in canvas reference units with y pointing down (origin at the
// parent rect's top left). Anchors pick a region of the parent rect (0..1 per axis, (0,0) = top
// left); `size` is added to that region's extent, so with equal anchors it is the size itself
// and with stretched anchors (0,0)-(1,1) a size of (0,0) fills the parent. `anchored_position`
// places the pivot relative to the anchor point (the anchor region lerped by the pivot).
// Rotation and scale come from the object's Transform: its local z angle (degrees,
// counter-clockwise on screen) and its local x/y scale, both about the pivot — so a needle is
// turned the way any object is turned.
#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/Affine2D.h"

namespace dl {

#define DL_UI_RECT_FIELDS(FIELD)         \
    FIELD(Vec2, anchor_min, 0.5f, 0.5f)  \
    FIELD(Vec2, anchor_max, 0.5f, 0.5f)  \
    FIELD(Vec2, pivot, 0.5f, 0.5f)       \
    FIELD(Vec2, anchored_position, 0, 0) \
    FIELD(Vec2, size, 100, 100)

class UiRect final : public Component {
public:
    DL_FIELDS(DL_UI_RECT_FIELDS)

    // Rotation about z in degrees (the Transform's local z angle).
    float rotation() const;
    void set_rotation(float degrees);

    // Where this rect sits in its parent rect of the given size: the map from this rect's local
    // frame (origin at its top left, reference units) to the parent's, and its size.
    struct Placement {
        Affine2D to_parent;
        Vec2 size;
        Vec2 top_left_in_parent;  // before rotation and scale
    };
    Placement place_in(Vec2 parent_size) const;

    // Results of the last layout (valid once a canvas has laid this rect out).
    const Affine2D& to_window() const { return to_window_; }
    Vec2 rect_size() const { return size_; }
    Vec2 top_left_in_parent() const { return top_left_in_parent_; }
    // A window-pixel point in this rect's local frame (reference units, origin top left).
    Vec2 window_to_local(Vec2 window_point) const { return to_window_.inverse().apply(window_point); }
    bool contains_window_point(Vec2 window_point) const;
    // The rect's centre in window pixels.
    Vec2 window_center() const { return to_window_.apply(size_ * 0.5f); }
    // Window pixels per reference unit of the canvas it was laid out in.
    float canvas_scale() const { return canvas_scale_; }
    bool laid_out() const { return laid_out_; }

    void set_layout(const Affine2D& to_window, Vec2 laid_out_size, Vec2 top_left_in_parent, float scale) {
        to_window_ = to_window;
        size_ = laid_out_size;
        top_left_in_parent_ = top_left_in_parent;
        canvas_scale_ = scale;
        laid_out_ = true;
    }

private:
    Affine2D to_window_;
    Vec2 size_;
    Vec2 top_left_in_parent_;
    float canvas_scale_ = 1;
    bool laid_out_ = false;
    // The z angle of the last local rotation read: every layout asks, few rects ever turn.
    mutable Quat angle_of_{};
    mutable float angle_ = 0;
};

}  // namespace dl
