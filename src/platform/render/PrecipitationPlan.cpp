// The falling weather's part of a frame plan: every visible effect's drops, copied as they are
// stored, and one draw for each effect.
#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/FramePlanner.h"
#include "render/Precipitation.h"

namespace dl {

void FramePlanner::plan_precipitation(const Scene& scene, FramePlan& plan) const {
    const Frustum view(plan.camera.view_projection);
    for (const Precipitation* p : render_registry().precipitation.items()) {
        if (&p->game_object().scene() != &scene || p->drops().empty() || p->color.a <= 0) continue;
        // The drops are spread over the box, so the box stands for all of them.
        if (!view.intersects(Aabb{p->box_min(), p->box_max()})) continue;
        PrecipitationDraw draw;
        draw.streaks = p->style == PrecipitationStyle::Streaks;
        draw.first_drop = static_cast<std::uint32_t>(plan.drops.size());
        draw.drop_count = static_cast<std::uint32_t>(p->drops().size());
        draw.velocity = p->fall_velocity();
        draw.size = p->size;
        draw.length = p->length;
        draw.color = p->color;
        plan.drops.insert(plan.drops.end(), p->drops().begin(), p->drops().end());
        plan.precipitation.push_back(draw);
    }
}

}  // namespace dl
