/*
 * Turns a scene into a FramePlan: prepare empties the plan, brings the merged static geometry up
 * to date, picks a camera and lets each planning step append its part before the draws are
 * counted. The steps depend on their order, since lighting needs the camera's position and far
 * clip, and the mesh steps cull against the shadow box that lighting sets up. Static geometry is
 * merged either ahead of time on another thread, started and polled through prepare_statics, or on
 * the spot in refresh_statics. Both paths end in the same batches, which plan_meshes draws beside
 * the loose renderers.
 */
#include "render/FramePlanner.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/Quality.h"
#include "render/SkinnedSurface.h"
#include "render/WeatherShelter.h"

namespace dl {
namespace {

// Takes the first match in list order and returns null when the scene has no enabled one, so
// callers need a fallback.
template <class T>
T* first_in_scene(const RenderList<T>& list, const Scene& scene) {
    for (T* item : list.items())
        if (&item->game_object().scene() == &scene && item->is_active_and_enabled()) return item;
    return nullptr;
}

// The enabled environment of highest priority; the first listed of those that tie.
const Environment* chosen_environment(const Scene& scene) {
    const Environment* best = nullptr;
    for (const Environment* e : render_registry().environments.items())
        if (&e->game_object().scene() == &scene && e->is_active_and_enabled() && (!best || e->priority > best->priority)) best = e;
    return best;
}

// Without a Light the sun stands 40 degrees up, from behind the viewer's left.
Vec3 default_sun_direction() { return (quat_from_euler(40, 30, 0) * Vec3::forward()).normalized(); }

}  // namespace

bool FramePlanner::mergeable_now(const MeshRenderer& r) { return StaticBatches::mergeable(r) && r.is_active_and_enabled(); }

// Scenes are remembered by address, so a new scene at a reused address could pass for the old one.
// The null scene makes the next refresh_statics miss its early return. A merge under way for a
// staged scene is left alone.
void FramePlanner::forget_scene() {
    statics_.clear();
    statics_scene_ = nullptr;
    statics_version_ = ~0ull;
}

// Meant to be called repeatedly: the first call for a scene starts the merge, later ones poll it,
// and true means the result is in prepared_. Asking for a different scene discards the earlier
// work.
bool FramePlanner::prepare_statics(const Scene& staged) {
    if (prepared_for_ != &staged) {
        drop_prepared();
        prepared_for_ = &staged;
        auto parts = StaticBatches::staged_sources(staged);
        // The count has to be read before parts is moved into the task.
        prepared_sources_ = parts.size();
        // The launch policy matters: a deferred task would never report ready to the zero-length
        // wait below, and the polling would not end.
        preparing_ = std::async(std::launch::async, [parts = std::move(parts)] {
            StaticBatches merged;
            merged.merge(parts);
            return merged;
        });
    }
    if (preparing_.valid()) {
        if (preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        // get() leaves the future invalid, so later calls skip this block and return true at once.
        prepared_ = preparing_.get();
    }
    return true;
}

void FramePlanner::drop_prepared() {
    // Blocks until a running merge has finished; its result is then thrown away.
    if (preparing_.valid()) preparing_.wait();
    preparing_ = {};
    prepared_.reset();
    prepared_for_ = nullptr;
    prepared_sources_ = 0;
}

void FramePlanner::refresh_statics(const Scene& scene) {
    const std::uint64_t version = render_registry().static_version;
    // The same scene at the same version means the batches still hold, so most of the work here is
    // skipped on an unchanged scene.
    if (statics_scene_ == &scene && statics_version_ == version) return;
    // Merged while the scene loaded: taken as long as the scene woke with the same renderers.
    if (prepared_for_ == &scene && prepared_) {
        // Each match adds one. With 120 staged sources and 119 live renderers the prepared result
        // is passed over and the batches are built anew below.
        std::size_t live = 0;
        for (MeshRenderer* r : render_registry().meshes.items())
            live += &r->game_object().scene() == &scene && mergeable_now(*r);
        if (live == prepared_sources_) {
            statics_ = std::move(*prepared_);
            // Clears prepared_for_ as well, so a later version change rebuilds and cannot pick up
            // the batches just moved out.
            drop_prepared();
            statics_scene_ = &scene;
            statics_version_ = version;
            return;
        }
    }
    drop_prepared();
    statics_.build(scene);
    statics_scene_ = &scene;
    statics_version_ = version;
}

void FramePlanner::prepare(const Scene& scene, int window_width, int window_height, FramePlan& plan) {
    const QualitySettings& q = quality_settings();
    // At least one pixel each way, since plan_camera divides the width by the height.
    plan.window_width = std::max(window_width, 1);
    plan.window_height = std::max(window_height, 1);
    const RenderResolution size = resolved_render_size(plan.window_width, plan.window_height);
    plan.render_width = size.width;
    plan.render_height = size.height;
    plan.msaa_samples = q.msaa_samples;
    // The vectors are cleared, not replaced, so a plan reused from frame to frame keeps its
    // storage.
    plan.instances.clear();
    plan.opaque.clear();
    plan.transparent.clear();
    plan.shadow_casters.clear();
    plan.blended.clear();
    plan.additive.clear();
    plan.skinned.clear();
    plan.skinned_transparent.clear();
    plan.skinned_casters.clear();
    plan.bone_palette.clear();
    plan.drops.clear();
    plan.precipitation.clear();
    plan.stats = {};
    plan.shadow = {};

    refresh_statics(scene);
    Camera* camera = select_camera(scene);
    plan.has_camera = camera != nullptr;
    if (!camera) {
        // The lists are empty here, so the count comes to the final scaling pass alone.
        count(plan);
        return;
    }
    plan_camera(*camera, plan);
    plan_lighting(scene, plan);
    plan_meshes(scene, plan);
    plan_skinned(scene, plan);
    plan_effects(scene, plan);
    plan_precipitation(scene, plan);
    count(plan);
}

// Skinned meshes are drawn one by one with their own stretch of the bone palette; the opaque
// ones cast into the shadow map like other meshes, also from outside the view.
void FramePlanner::plan_skinned(const Scene& scene, FramePlan& plan) const {
    const Frustum view(plan.camera.view_projection);
    const Frustum light(plan.shadow.view_projection);
    const Vec3 eye = plan.camera.position;
    for (SkinnedSurface* s : render_registry().skinned.items()) {
        if (&s->game_object().scene() != &scene || s->game_object().destroying()) continue;
        const auto& skin = s->skin();
        const auto& palette = s->palette();
        // The palette must hold exactly one matrix per bone, because the draw finds its bones by
        // first_bone and bone_count in the shared palette.
        if (!skin || skin->mesh.indices.empty() || skin->bone_count <= 0 || skin->bone_count > kMaxSkinBones ||
            palette.size() != static_cast<std::size_t>(skin->bone_count))
            continue;
        const Aabb& box = s->world_bounds();
        const Material& m = s->material();
        // A fully clear material shows nothing, so it costs nothing either.
        const bool invisible = m.transparent && m.color.a <= 0 && m.emissive.a <= 0;
        // Measures to the near side of a sphere around the box: a centre 105 away with a radius of
        // 10 gives 95, which is still within a far clip of 100.
        const bool in_view = !invisible && distance(eye, box.center()) - box.extent().length() <= plan.camera.far_clip && view.intersects(box);
        const bool casts = plan.shadow.enabled && !m.transparent && light.intersects(box);
        if (in_view)
            ++plan.stats.visible_renderers;
        else
            ++plan.stats.culled_renderers;
        if (!in_view && !casts) continue;
        // Taken before the insert, so it is the index of this mesh's first matrix. The view and
        // shadow draws share the one stretch.
        const auto first = static_cast<std::uint32_t>(plan.bone_palette.size());
        plan.bone_palette.insert(plan.bone_palette.end(), palette.begin(), palette.end());
        SkinnedDraw d{skin, s->skin_geometry(), first, static_cast<std::uint32_t>(palette.size()), m.color, m.emissive};
        // Copies d, so it has to come before the move on the next line.
        if (casts) plan.skinned_casters.push_back(d);
        if (in_view) (m.transparent ? plan.skinned_transparent : plan.skinned).push_back(std::move(d));
    }
}

void FramePlanner::plan_camera(const Camera& camera, FramePlan& plan) const {
    CameraView& v = plan.camera;
    // The image is stretched over the window, so the window's shape sets the aspect.
    const float aspect = static_cast<float>(plan.window_width) / static_cast<float>(plan.window_height);
    v.view = camera.view();
    v.projection = camera.projection(aspect);
    v.view_projection = v.projection * v.view;
    v.position = camera.transform().position();
    v.forward = camera.transform().forward();
    v.near_clip = camera.near_clip;
    // Keeps the far distance beyond the near one even when the camera's settings are equal or
    // swapped; fog and culling use this value.
    v.far_clip = std::max(camera.far_clip, camera.near_clip + 0.01f);
    v.clear_color = camera.clear_color;
    v.color_correction = camera.color_correction;
    v.contrast = camera.correction_contrast;
    v.saturation = camera.correction_saturation;
    v.lift = camera.correction_lift;
    // Zero, negative and NaN gammas all fail the comparison and become 0.01.
    v.gamma = camera.correction_gamma > 0.01f ? camera.correction_gamma : 0.01f;
}

void FramePlanner::plan_lighting(const Scene& scene, FramePlan& plan) const {
    const Light* light = first_in_scene(render_registry().lights, scene);
    SunView& sun = plan.sun;
    if (light) {
        sun.direction = light->transform().forward().normalized();
        sun.color = light->color * light->intensity;
        // Alpha is set back to 1 after the scaling, so intensity counts only in the colour
        // channels.
        sun.color.a = 1;
        sun.shadow_strength = clamp01(light->shadow_strength);
    } else {
        sun.direction = default_sun_direction();
        sun.color = Color{1.0f, 0.93f, 0.8f, 1} * 1.1f;
        sun.color.a = 1;
        sun.shadow_strength = 0.65f;
    }

    EnvironmentView& env = plan.environment;
    const Environment* e = chosen_environment(scene);
    const float far_clip = plan.camera.far_clip;
    if (e) {
        env.sky = true;
        env.ambient = e->ambient_color;
        env.sky_top = e->sky_top_color;
        env.sky_horizon = e->sky_horizon_color;
        env.fog = e->fog;
        env.fog_color = e->fog_color;
        // With a fog end of 600 and a far clip of 300, fog ends at 300. A start of 250 is then
        // pulled in to 180, which leaves a stretch for the fog to build up in.
        env.fog_end = std::min(e->fog_end, far_clip);
        env.fog_start = std::min(e->fog_start, env.fog_end * 0.6f);
        env.wetness = clamp01(e->wetness);
        env.snow_cover = clamp01(e->snow_cover);
        env.snow_color = e->snow_color;
        sun.color = sun.color * std::max(e->sun_scale, 0.0f);
        sun.color.a = 1;
    } else {
        // The plan is reused, so the last frame's sky, wetness and snow have to be wiped when no
        // environment is enabled.
        env = {};
        env.ambient = {0.42f, 0.46f, 0.55f, 1};
        env.fog_color = plan.camera.clear_color;
        env.fog = true;
        env.fog_end = far_clip;
        env.fog_start = far_clip * 0.6f;
    }

    // Comes after both branches, as it reads the wetness and snow cover they set.
    plan_shelters(scene, plan);

    const QualitySettings& q = quality_settings();
    // The default sun casts shadows too; only a Light in the scene can switch them off here.
    plan.shadow.enabled = q.shadow_map && (!light || light->shadows);
    if (plan.shadow.enabled) {
        plan.shadow.map_size = q.shadow_map_size;
        plan.shadow.filter_radius = q.shadow_filter_radius;
        plan_shadow_box(plan);
    }
}

// The shelters nearest the camera, as many as the shader takes.
void FramePlanner::plan_shelters(const Scene& scene, FramePlan& plan) const {
    EnvironmentView& env = plan.environment;
    env.shelter_count = 0;
    // Shelters only hold off wetness and snow, so with neither there is nothing to look up.
    if (env.snow_cover <= 0 && env.wetness <= 0) return;
    std::vector<std::pair<float, const WeatherShelter*>> near;
    for (const WeatherShelter* w : render_registry().shelters.items())
        if (&w->game_object().scene() == &scene) near.emplace_back(distance(w->transform().position(), plan.camera.position), w);
    const auto n = std::min<std::size_t>(near.size(), kMaxWeatherShelters);
    // Only the first n need to be in order. With nine shelters the four nearest are sorted,
    // measured to their transforms and not to their walls.
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i) env.shelters[i] = near[i].second->world_to_box();
    env.shelter_count = static_cast<int>(n);
}

// With a shadow distance of 100 the radius is 75 and the centre lies 50 ahead of the camera. The
// map size must already be set, as the texel size follows from it.
void FramePlanner::plan_shadow_box(FramePlan& plan) const {
    const float reach = quality_settings().shadow_distance;
    const float radius = reach * 0.75f;
    const Vec3 d = plan.sun.direction;
    // Under a nearly vertical sun the usual up vector is almost parallel to the light and gives no
    // usable sideways axis, so forward takes its place.
    const Quat rotation = look_rotation(d, std::fabs(d.y) > 0.99f ? Vec3::forward() : Vec3::up());
    const Vec3 right = rotation * Vec3::right(), up = rotation * Vec3::up();
    Vec3 centre = plan.camera.position + plan.camera.forward * (reach * 0.5f);
    // Snapped to whole texels so the shadow edges do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(std::max(plan.shadow.map_size, 1));
    const float x = dot(centre, right), y = dot(centre, up);
    // With a texel of 0.5, an x of 10.3 moves to 10.0 and a y of -0.2 to -0.5. Depth along the
    // light is not snapped.
    centre += right * (std::floor(x / texel) * texel - x) + up * (std::floor(y / texel) * texel - y);
    const float back = 300;  // tall casters between the sun and the shadowed area
    const Mat4 view = view_matrix(centre - d * back, rotation);
    // The depth runs from the pulled-back eye through the whole area: 300 plus 150 for a radius of
    // 75.
    const Mat4 projection = orthographic_matrix(radius, radius, 0.0f, back + radius * 2);
    plan.shadow.view_projection = projection * view;
}

// Lays a dark quad just above the bottom of the box. It is a quarter larger than the box because
// the sprite fades towards its edge. plan_meshes runs before plan_effects, so smoke and trails
// blend over these blobs.
void FramePlanner::add_blob(const Aabb& box, FramePlan& plan) const {
    const Vec3 c{box.center().x, box.min.y + 0.03f, box.center().z};
    const float hx = box.extent().x * 1.25f, hz = box.extent().z * 1.25f;
    const Color dark{0, 0, 0, 0.55f};
    const Vec3 p[4] = {c + Vec3{-hx, 0, -hz}, c + Vec3{-hx, 0, hz}, c + Vec3{hx, 0, hz}, c + Vec3{hx, 0, -hz}};
    const Vec2 uv[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k : {0, 1, 2, 0, 2, 3}) plan.blended.push_back({p[k], uv[k], dark});
}

void FramePlanner::plan_meshes(const Scene& scene, FramePlan& plan) {
    const QualitySettings& q = quality_settings();
    const Frustum view(plan.camera.view_projection);
    // Without shadows this holds no useful box, so each test against it is guarded by the shadows
    // flag.
    const Frustum light(plan.shadow.view_projection);
    const bool shadows = plan.shadow.enabled;
    const Vec3 eye = plan.camera.position;
    const float far_clip = plan.camera.far_clip;
    models_.clear();
    opaque_.clear();
    transparent_.clear();
    casters_.clear();

    for (MeshRenderer* r : render_registry().meshes.items()) {
        if (&r->game_object().scene() != &scene || !r->mesh || r->game_object().destroying()) continue;
        if (r->is_static() && StaticBatches::mergeable(*r)) continue;  // drawn merged
        const Transform& t = r->transform();
        const Mat4 model = trs_matrix(t.position(), t.rotation(), t.lossy_scale());
        const Mesh& mesh = *r->mesh.get();
        const Aabb box = transform_aabb(model, {mesh.bounds_min, mesh.bounds_max});
        const float radius = box.extent().length();
        // Distance to the near side of the sphere around the box; it turns negative when the eye
        // is inside that sphere.
        const float dist = distance(eye, box.center()) - radius;
        // Small objects beyond the detail distance lose their shadow along with their image.
        const bool detail_gone = radius < kDetailObjectRadius && dist > q.detail_distance;
        const bool in_view = !detail_gone && dist < far_clip && view.intersects(box);
        const Material& m = r->material();
        const bool casts = shadows && r->cast_shadows && !m.transparent && !detail_gone && light.intersects(box);
        // Blobs are used only while the shadow map is off, so an object does not get both kinds of
        // shadow.
        if (r->blob_shadow && !shadows && in_view) add_blob(box, plan);
        if (!in_view && !casts) {
            ++plan.stats.culled_renderers;
            continue;
        }
        const auto index = static_cast<std::uint32_t>(models_.size());
        models_.push_back(model);
        // Holds pointers into the renderer's mesh, so candidates are good only within this call.
        // Adding the radius back makes the depth the distance to the box's centre, which the
        // transparent sort uses.
        const Candidate c{&mesh, &r->mesh.mesh, index, m.color, m.emissive, dist + radius};
        if (in_view) {
            ++plan.stats.visible_renderers;
            (m.transparent ? transparent_ : opaque_).push_back(c);
        } else {
            // A renderer that only casts a shadow into the view still counts as culled.
            ++plan.stats.culled_renderers;
        }
        if (casts) casters_.push_back(c);
    }

    emit_batches(opaque_, plan.opaque, plan);
    emit_batches(casters_, plan.shadow_casters, plan);
    // Transparent ones one by one, far to near, so blending sees what is behind.
    std::sort(transparent_.begin(), transparent_.end(), [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });
    for (const Candidate& c : transparent_) {
        // first_instance is read before the push below, so it names the entry about to be added.
        // No batching here, as it would break the far-to-near order.
        plan.transparent.push_back({*c.mesh, static_cast<std::uint32_t>(plan.instances.size()), 1, false});
        plan.instances.push_back({models_[c.model_index], c.color, c.emissive});
    }

    for (const StaticChunk& chunk : statics_.chunks()) {
        const bool in_view = view.intersects(chunk.bounds);
        const bool casts = shadows && chunk.cast_shadows && light.intersects(chunk.bounds);
        if (!in_view && !casts) continue;
        const auto first = static_cast<std::uint32_t>(plan.instances.size());
        // The merged vertices need no further transform, hence the identity matrix. One instance
        // entry serves both the main and the shadow draw.
        plan.instances.push_back({Mat4::identity(), Color::white(), chunk.emissive});
        if (in_view) plan.opaque.push_back({chunk.mesh, first, 1, true});
        if (casts) plan.shadow_casters.push_back({chunk.mesh, first, 1, true});
    }
}

// Sorting brings equal meshes together, so each run becomes one draw. Meshes A, B, A in that order
// give one draw of two As and one draw of B, if A sorts first. Within a mesh the order of
// collection is kept.
void FramePlanner::emit_batches(std::vector<Candidate>& items, std::vector<MeshDraw>& out, FramePlan& plan) const {
    std::sort(items.begin(), items.end(), [](const Candidate& a, const Candidate& b) {
        return a.mesh_key != b.mesh_key ? a.mesh_key < b.mesh_key : a.model_index < b.model_index;
    });
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i;
        MeshDraw draw{*items[i].mesh, static_cast<std::uint32_t>(plan.instances.size()), 0, false};
        for (; j < items.size() && items[j].mesh_key == items[i].mesh_key; ++j)
            plan.instances.push_back({models_[items[j].model_index], items[j].color, items[j].emissive});
        draw.instance_count = static_cast<std::uint32_t>(j - i);
        out.push_back(std::move(draw));
        // Jumps to the start of the next run; the inner loop takes at least one item, so this
        // always moves on.
        i = j;
    }
}

void FramePlanner::count(FramePlan& plan) const {
    FrameStats& s = plan.stats;
    auto tally = [&](const std::vector<MeshDraw>& draws, bool main) {
        for (const MeshDraw& d : draws) {
            ++s.draw_calls;
            if (!main) {
                ++s.shadow_draw_calls;
                continue;
            }
            // A mesh of 12 triangles drawn 10 times adds 120. Shadow draws have left the loop body
            // by now and add none.
            s.triangles += static_cast<long long>(d.mesh->triangle_count()) * d.instance_count;
            if (d.instance_count > 1) ++s.instanced_draws;
            if (d.merged) ++s.merged_draws;
        }
    };
    tally(plan.opaque, true);
    tally(plan.transparent, true);
    tally(plan.shadow_casters, false);
    for (const auto* list : {&plan.skinned, &plan.skinned_transparent})
        for (const SkinnedDraw& d : *list) {
            ++s.draw_calls;
            ++s.skinned_draws;
            s.triangles += static_cast<long long>(d.mesh->triangle_count());
        }
    // Skinned casters go into both draw counts but not into the triangles, just like the other
    // shadow draws.
    s.draw_calls += static_cast<int>(plan.skinned_casters.size());
    s.shadow_draw_calls += static_cast<int>(plan.skinned_casters.size());
    // The camera test is needed because prepare returns before lighting when there is none, and
    // the environment may still be an earlier frame's.
    if (plan.has_camera && plan.environment.sky) ++s.draw_calls;
    // All blended triangles together count as one draw call, and the additive ones as another.
    if (!plan.blended.empty()) ++s.draw_calls;
    if (!plan.additive.empty()) ++s.draw_calls;
    for (const PrecipitationDraw& p : plan.precipitation) {
        ++s.draw_calls;
        ++s.precipitation_draws;
        s.drops += static_cast<int>(p.drop_count);
        // Each drop is a quad, so two triangles; the long long factor keeps the product from being
        // worked out in 32 bits.
        s.triangles += 2LL * p.drop_count;
    }
    s.triangles += static_cast<long long>((plan.blended.size() + plan.additive.size()) / 3);
    ++s.draw_calls;  // the pass that scales the image to the window (and corrects colour)
}

}  // namespace dl
