#pragma once
// A ribbon along the path its object took: points older than the lifetime drop off and each
// point fades from the colour's alpha to nothing as it ages. While not emitting, no new points
// are laid and the existing ones fade away.
#include <deque>

#include "core/FieldList.h"
#include "render/ListedComponent.h"

namespace dl {

struct TrailPoint {
    Vec3 position;
    double time = 0;  // scaled game time it was laid
};

#define DL_TRAIL_RENDERER_FIELDS(FIELD)                                \
    FIELD(bool, emitting, true)                                        \
    FIELD(float, width, 0.25f)                                         \
    FIELD(float, lifetime, 3)                                          \
    FIELD(Color, color, 0.08f, 0.08f, 0.08f, 0.75f)                    \
    FIELD(float, min_vertex_distance, 0.2f)                            \
    /* Lies flat (skid marks) instead of turning toward the camera. */ \
    FIELD(bool, align_to_ground, false)

class TrailRenderer final : public ListedComponent<TrailRenderer, &RenderRegistry::trails> {
public:
    DL_FIELDS(DL_TRAIL_RENDERER_FIELDS)

    void late_update() override;
    // Lays or moves the head point and drops expired ones, at game time `now`.
    void advance(double now);
    void clear() { points_.clear(); }

    const std::deque<TrailPoint>& points() const { return points_; }
    double now() const { return now_; }
    float alpha_of(const TrailPoint& p) const;

private:
    std::deque<TrailPoint> points_;
    double now_ = 0;
    bool head_moves_ = false;  // the newest point follows the object until it is far enough
};

}  // namespace dl
