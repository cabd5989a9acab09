/*
 * Computes where a rect sits in its parent from anchors, pivot, size and the object's Transform,
 * and tests window points against the last layout. place_in returns its result without storing it;
 * the caller hands the final values back through set_layout, and contains_window_point answers
 * false until that has happened.
 */
#include "ui/UiRect.h"

#include "core/Registry.h"
#include "core/Transform.h"

namespace dl {

float UiRect::rotation() const {
    const Quat q = transform().local_rotation();
    if (q == Quat::identity()) return 0;
    if (q == angle_of_) return angle_;
    const float z = transform().local_euler_angles().z;
    angle_of_ = q;
    // Brings angles above 180 to the negative side: 270 becomes -90, while 180 stays.
    angle_ = z > 180 ? z - 360 : z;
    return angle_;
}

void UiRect::set_rotation(float degrees) {
    Vec3 e = transform().local_euler_angles();
    e.z = degrees;
    transform().set_local_euler_angles(e);
}

UiRect::Placement UiRect::place_in(Vec2 parent_size) const {
    const Vec2 region_min{anchor_min.x * parent_size.x, anchor_min.y * parent_size.y};
    const Vec2 region_max{anchor_max.x * parent_size.x, anchor_max.y * parent_size.y};
    // Size adds to the anchor region: in a parent 200 wide, anchors 0 to 1 with a size of -20 give
    // 180.
    const Vec2 extent = region_max - region_min + size;
    const Vec2 anchor_point{region_min.x + (region_max.x - region_min.x) * pivot.x,
                            region_min.y + (region_max.y - region_min.y) * pivot.y};
    const Vec2 pivot_in_parent = anchor_point + anchored_position;
    const Vec2 pivot_local{pivot.x * extent.x, pivot.y * extent.y};

    // The rightmost factor acts first: the pivot moves to the origin, then scale, rotation and the
    // move into the parent. Another order would turn the rect about the wrong point.
    Affine2D m = Affine2D::translation(pivot_in_parent);
    const float angle = rotation();
    if (angle != 0) m = m * Affine2D::rotation(angle);
    const Vec3 s = transform().local_scale();
    if (s.x != 1 || s.y != 1) m = m * Affine2D::scaling({s.x, s.y});
    m = m * Affine2D::translation(-pivot_local);
    return {m, extent, pivot_in_parent - pivot_local};
}

bool UiRect::contains_window_point(Vec2 window_point) const {
    if (!laid_out_) return false;
    const Vec2 p = window_to_local(window_point);
    return p.x >= 0 && p.y >= 0 && p.x <= size_.x && p.y <= size_.y && to_window_.determinant() != 0;
}

}  // namespace dl

DL_COMPONENT_AS(dl::UiRect, UiRect) {
    DL_REGISTER_FIELDS(DL_UI_RECT_FIELDS);
    t.property<float>("rotation", &dl::UiRect::rotation, &dl::UiRect::set_rotation);
}
