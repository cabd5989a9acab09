/*
 * Keeps the trail as a queue in time order, adding at the back and expiring from the front.
 */
#include "render/TrailRenderer.h"

#include "core/Registry.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace dl {

void TrailRenderer::late_update() { advance(time().frame_time + time().frame_delta); }

void TrailRenderer::advance(double now) {
    now_ = now;
    while (!points_.empty() && now - points_.front().time >= lifetime) points_.pop_front();
    if (!emitting) {
        // Fixes the last point where it is, so emitting again adds a new point instead of dragging
        // this one along.
        head_moves_ = false;
        return;
    }
    const Vec3 here = transform().position();
    // Distance is measured from the point before the head, the last one fixed in place.
    if (head_moves_ && points_.size() >= 2 &&
        distance(points_[points_.size() - 2].position, here) < min_vertex_distance) {
        points_.back() = {here, now};
        return;
    }
    points_.push_back({here, now});
    head_moves_ = true;
}

float TrailRenderer::alpha_of(const TrailPoint& p) const {
    // Avoids dividing by zero below.
    if (lifetime <= 0) return 0;
    return color.a * clamp01(1.0f - static_cast<float>(now_ - p.time) / lifetime);
}

}  // namespace dl

DL_COMPONENT_AS(dl::TrailRenderer, TrailRenderer) {
    using dl::TrailRenderer;
    DL_REGISTER_FIELDS(DL_TRAIL_RENDERER_FIELDS);
    t.property<bool>("enabled", [](const TrailRenderer& r) { return r.enabled(); },
                     [](TrailRenderer& r, bool on) { r.set_enabled(on); });
}
