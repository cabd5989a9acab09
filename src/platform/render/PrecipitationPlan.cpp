// The falling weather's part of a frame plan: every visible effect's drops, copied as they are
// stored (less those under a shelter, with the splashes), and one draw for each effect.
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
        p->append_visible(plan.drops);
        draw.drop_count = static_cast<std::uint32_t>(plan.drops.size() - draw.first_drop);
        draw.velocity = p->fall_velocity();
        draw.size = p->size;
        draw.length = p->length;
        draw.splash_size = p->splash_size;
        draw.color = p->color;
        plan.precipitation.push_back(draw);
    }
}

}  // namespace dl
