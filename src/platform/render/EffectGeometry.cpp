// The camera-facing part of a frame plan: particles, trails and flares as world-space triangles.
#include <algorithm>
#include <vector>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/FramePlanner.h"
#include "render/LensFlare.h"
#include "render/ParticleEmitter.h"
#include "render/TrailRenderer.h"

namespace dl {
namespace {

// Builds two triangles that share the diagonal from corner 0 to corner 2. The uv runs from -1 to 1
// however large the sprite is, so the fade towards the edge scales with it.
void add_sprite(std::vector<EffectVertex>& out, Vec3 centre, Vec3 right, Vec3 up, float half, Color color) {
    const Vec3 r = right * half, u = up * half;
    const Vec3 p[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
    const Vec2 uv[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({p[k], uv[k], color});
}

// Soft edges across the ribbon: uv.x is +-0.8 at its sides.
void add_trail(std::vector<EffectVertex>& out, const TrailRenderer& trail, Vec3 eye) {
    const auto& pts = trail.points();
    // A single point has no direction and no segment, so nothing is drawn until the trail has two.
    if (pts.size() < 2) return;
    const float half = trail.width * 0.5f;
    // The direction at a point comes from its neighbours: point 3 uses points 2 and 4, while the
    // two ends use themselves and their one neighbour. Both segments meeting at a point so get the
    // same side vector, and the ribbon has no gap at the bend.
    auto side_at = [&](std::size_t i) {
        const Vec3 a = pts[i == 0 ? 0 : i - 1].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
        const Vec3 along = (b - a).normalized();
        const Vec3 facing = trail.align_to_ground ? Vec3::up() : (eye - pts[i].position).normalized();
        return cross(facing, along).normalized() * half;
    };
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 s0 = side_at(i), s1 = side_at(i + 1);
        Color c0 = trail.color, c1 = trail.color;
        c0.a = trail.alpha_of(pts[i]);
        c1.a = trail.alpha_of(pts[i + 1]);
        // Skipped only when both ends are clear; a segment with one visible end is still needed to
        // fade the ribbon out.
        if (c0.a <= 0 && c1.a <= 0) continue;
        // A ribbon laid flat is raised a little so that it does not share a plane with the ground.
        const Vec3 lift{0, trail.align_to_ground ? 0.02f : 0.0f, 0};
        const EffectVertex v[4] = {{pts[i].position - s0 + lift, {-0.8f, 0}, c0},
                                   {pts[i].position + s0 + lift, {0.8f, 0}, c0},
                                   {pts[i + 1].position + s1 + lift, {0.8f, 0}, c1},
                                   {pts[i + 1].position - s1 + lift, {-0.8f, 0}, c1}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(v[k]);
    }
}

}  // namespace

// Reads the camera from the plan, so plan_camera must have run, and appends to lists that prepare
// has emptied.
void FramePlanner::plan_effects(const Scene& scene, FramePlan& plan) {
    const Vec3 eye = plan.camera.position;
    const Mat4& view = plan.camera.view;
    // The camera's own axes, read back from the view's rows.
    const Vec3 right{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vec3 up{view.at(1, 0), view.at(1, 1), view.at(1, 2)};

    std::vector<std::pair<float, const ParticleEmitter*>> emitters;
    for (const ParticleEmitter* e : render_registry().emitters.items())
        if (&e->game_object().scene() == &scene && e->live_count() > 0)
            emitters.emplace_back(distance(eye, e->transform().position()), e);
    // Far emitters first, so nearer smoke blends over them.
    std::sort(emitters.begin(), emitters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [dist, e] : emitters) {
        for (const Particle& p : e->particles()) {
            // An age of 1 in a lifetime of 4 gives 0.25. A lifetime of zero counts as fully aged,
            // which avoids dividing by it.
            const float f = p.lifetime > 0 ? p.age / p.lifetime : 1;
            const Color c = e->color_at(f);
            if (c.a <= 0) continue;
            add_sprite(plan.blended, e->world_position(p), right, up, e->size_at(f) * 0.5f, c);
            ++plan.stats.particles;
        }
    }
    // Trails follow the particles in the same list, so they blend over them whatever their
    // distance.
    for (const TrailRenderer* t : render_registry().trails.items())
        if (&t->game_object().scene() == &scene) add_trail(plan.blended, *t, eye);
    for (const LensFlare* f : render_registry().flares.items()) {
        if (&f->game_object().scene() != &scene || f->brightness <= 0) continue;
        const Color c = f->color * f->brightness;
        // Added light gives the same sum in any order, so flares need no sorting.
        add_sprite(plan.additive, f->transform().position(), right, up, f->size * 0.5f, c);
    }
}

}  // namespace dl
