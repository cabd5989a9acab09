// Meshes on the GPU and the passes that draw them: the shadow map and the scene itself.
#include <cstddef>

#include "render/GlRenderer.h"

namespace dl {
namespace {

// The matrix takes four locations in a row because one vertex attribute holds at most four floats.
// Colour and emissive are written below as plain 7 and 8, so moving this constant means moving
// those and the shader layouts too.
constexpr GLuint kInstanceFirstLocation = 3;  // model columns 3-6, colour 7, emissive 8

// Aims the per-instance attributes of the bound vertex array at a run of the instance buffer that
// starts at first_instance. GL 3.3 has no draw call with a base instance, so shifting these
// pointers is how each draw finds its own instances. A pointer records the buffer bound to
// GL_ARRAY_BUFFER at the call, so callers bind the vertex array and the instance buffer first.
void point_instances_at(std::uint32_t first_instance) {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(first_instance) * sizeof(InstanceData);
    // Column k starts k * 16 bytes into the matrix, so column 2 is read from byte 32 of model.
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kInstanceFirstLocation + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) + k * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, emissive)));
}

}  // namespace

// Finds the GPU copy of a mesh by its address, and uploads it on first use or when the address now
// belongs to another mesh. The entry keeps only a weak reference, so the cache does not hold
// meshes alive. A mesh changed in place under the same pointer would not be uploaded again. An
// upload ends with no vertex array bound, so callers bind g.vao themselves.
GlRenderer::GpuMesh& GlRenderer::gpu_mesh(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The same address may hold a newer mesh once the old one is gone.
    if (it != meshes_.end() && it->second.source.lock() == mesh) return it->second;
    if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), GpuMesh{}).first;
    GpuMesh& g = it->second;
    // An entry taken over from a dead mesh keeps its GL names; only the contents are replaced
    // below.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertices);
        glGenBuffers(1, &g.indices);
    }
    g.source = mesh;
    g.index_count = static_cast<GLsizei>(mesh->indices.size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    // The vertex array stores the element buffer binding, so this must happen while g.vao is
    // bound; draws then need no index bind of their own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // A divisor of 1 steps these attributes once per instance rather than once per vertex, so all
    // vertices of one copy share a matrix and colours.
    for (GLuint loc = kInstanceFirstLocation; loc <= 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    point_instances_at(0);
    glBindVertexArray(0);
    return g;
}

// Frees the GPU copies of meshes that no longer exist. draw() calls this only now and then, so
// such a copy can outlive its mesh for a while.
void GlRenderer::drop_unused_meshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Puts the whole frame's instances into one buffer, which shadow, opaque and transparent draws
// share through first_instance. It has to run before those passes.
void GlRenderer::upload_instances(const FramePlan& plan) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    const std::size_t bytes = plan.instances.size() * sizeof(InstanceData);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    instance_capacity_ = std::max(instance_capacity_, bytes);
    // The store never shrinks: after a frame needing 500 instances, one with 200 still allocates
    // room for 500. The floor of one byte gives the buffer a store even when the plan has no
    // instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(instance_capacity_, 1)), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.instances.data());
}

// Issues one instanced draw per entry, in list order, with the program and state the caller has
// set. The shadow pass and both scene layers share it, and transparent meshes depend on the order
// being kept.
void GlRenderer::draw_meshes(const std::vector<MeshDraw>& draws) {
    for (const MeshDraw& d : draws) {
        if (!d.mesh || d.mesh->indices.empty() || d.instance_count == 0) continue;
        GpuMesh& g = gpu_mesh(d.mesh);
        glBindVertexArray(g.vao);
        // A mesh found in the cache leaves the earlier buffer binding alone, which may be some
        // other buffer, and the pointers set next record whatever is bound here.
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        // With first_instance 12 and instance_count 5, the draw reads instances 12 to 16.
        point_instances_at(d.first_instance);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.instance_count));
    }
    glBindVertexArray(0);
}

// Renders the casters' depth as the sun sees them into the square shadow map that use_lit_program
// later binds. It leaves its framebuffer, its viewport and culling switched off; scene_pass sets
// all three again.
void GlRenderer::shadow_pass(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writes must be on before the clear or the old shadows would
    // stay.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: thin props and ground planes still cast, and the bias handles acne.
    glDisable(GL_CULL_FACE);
    // The offset moves each stored depth away from the light by 1.5 times the polygon's depth
    // slope plus two of the smallest depth steps, so steep faces get more of it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_program_.use();
    depth_program_.set("u_view_projection", plan.shadow.view_projection);
    draw_meshes(plan.shadow_casters);
    draw_skinned_depth(plan);
    glDisable(GL_POLYGON_OFFSET_FILL);
    check("shadow pass");
}

// The lit programs share the fragment stage, so they take the same sun, fog and shadow values.
void GlRenderer::use_lit_program(GlProgram& p, const FramePlan& plan) {
    const CameraView& cam = plan.camera;
    const EnvironmentView& env = plan.environment;
    // Uniform calls write to the program in use, so this comes before every set().
    p.use();
    p.set("u_view_projection", cam.view_projection);
    p.set("u_light_view_projection", plan.shadow.view_projection);
    p.set("u_sun_direction", plan.sun.direction);
    p.set("u_sun_color", plan.sun.color);
    p.set("u_ambient", env.ambient);
    p.set("u_camera_position", cam.position);
    p.set("u_fog", env.fog ? 1 : 0);
    p.set("u_fog_color", env.fog_color);
    p.set("u_fog_range", Vec2{env.fog_start, env.fog_end});
    p.set("u_shadows", plan.shadow.enabled ? 1 : 0);
    p.set("u_filter_radius", plan.shadow.filter_radius);
    // The width of one shadow map texel in texture coordinates: a 2048 map gives 1/2048. The size
    // is not divided by when shadows are off.
    p.set("u_texel", plan.shadow.enabled ? 1.0f / static_cast<float>(shadow_size_) : 0.0f);
    p.set("u_shadow_strength", plan.sun.shadow_strength);
    p.set("u_shadow_map", 0);
    p.set("u_wetness", env.wetness);
    p.set("u_snow", env.snow_cover);
    p.set("u_snow_color", env.snow_color);
    p.set("u_sky_color", env.sky ? env.sky_horizon : env.fog_color);
    p.set("u_shelter_count", env.shelter_count);
    // set() sends a single matrix, so the shelters go up directly as one contiguous run of
    // shelter_count matrices read from the first.
    if (env.shelter_count > 0) glUniformMatrix4fv(p.uniform("u_shelters"), env.shelter_count, GL_FALSE, env.shelters[0].data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, plan.shadow.enabled ? shadow_map_ : 0);
}

// Draws the scene from the back layer forward: sky, opaque meshes with depth writes, then
// see-through layers that test against that depth without changing it. Without a camera the target
// is only cleared, so present_pass still gets a defined image.
void GlRenderer::scene_pass(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const Color clear = plan.environment.sky ? plan.environment.sky_horizon : plan.camera.clear_color;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!plan.has_camera) return;
    if (plan.environment.sky) sky_pass(plan);

    use_lit_program(mesh_program_, plan);

    // sky_pass leaves depth testing off, so it has to come back on before the meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Front faces run clockwise in our left-handed world.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw_meshes(plan.opaque);
    draw_skinned(plan, plan.skinned);
    check("opaque pass");

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With writes off, a see-through surface cannot hide another one drawn after it, while opaque
    // depth still hides both.
    glDepthMask(GL_FALSE);
    draw_meshes(plan.transparent);
    draw_skinned(plan, plan.skinned_transparent);
    check("transparent pass");
    // Effect triangles and precipitation quads have no fixed winding to rely on here, so both
    // sides are drawn.
    glDisable(GL_CULL_FACE);
    effect_pass(plan, plan.blended, false);
    effect_pass(plan, plan.additive, true);
    // This pass relies on the blending, depth test and depth mask set above, so it must stay
    // before the state is put back.
    precipitation_->draw(plan);
    check("precipitation pass");
    // Depth writes come back on because a later depth clear obeys the mask as well.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace dl
