// Skinned meshes on the GPU: the bind-pose vertices and their bone weights in buffers of their
// own, moved by the bone palette in the vertex shader.
#include <cstddef>

#include "render/GlRenderer.h"

namespace dl {

// Returns the cached buffers for a skin, uploading on first use. The map is keyed by address, and
// a new skin can land at the address of a freed one, so a hit counts only if the weak pointer
// still locks to this very skin; otherwise the old GL names are kept and refilled. The reference
// stays valid while other skins are added, until drop_unused_skins erases the entry.
GlRenderer::GpuSkin& GlRenderer::gpu_skin(const std::shared_ptr<const SkinnedMesh>& skin) {
    auto it = skins_.find(skin.get());
    if (it != skins_.end() && it->second.source.lock() == skin) return it->second;
    if (it == skins_.end()) it = skins_.emplace(skin.get(), GpuSkin{}).first;
    GpuSkin& g = it->second;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertices);
        glGenBuffers(1, &g.influences);
        glGenBuffers(1, &g.indices);
    }
    // Held weakly, so the cache never keeps a skin alive and drop_unused_skins can see when it is
    // gone.
    g.source = skin;
    const Mesh& mesh = skin->mesh;
    g.index_count = static_cast<GLsizei>(mesh.indices.size());
    // The vertex array records the attribute setup and the index buffer binding below, so it must
    // be bound first.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    // An attribute pointer captures the array buffer bound at that moment, so this bind has to
    // come before attributes 9 and 10 are described.
    glBindBuffer(GL_ARRAY_BUFFER, g.influences);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin->influences.size() * sizeof(SkinInfluence)), skin->influences.data(),
                 GL_STATIC_DRAW);
    const auto istride = static_cast<GLsizei>(sizeof(SkinInfluence));
    glEnableVertexAttribArray(9);
    // Not normalised: bone 7 reaches the shader as 7.0 and int() gives 7. Normalised, it would
    // arrive as 7/255 and pick bone 0.
    glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(SkinInfluence, bones)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(SkinInfluence, weights)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return g;
}

// Frees the GL objects of skins that no longer exist. The names must be deleted before the entry
// is erased, as nothing else holds them. Needs the GL context to be current.
void GlRenderer::drop_unused_skins() {
    for (auto it = skins_.begin(); it != skins_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.influences);
            glDeleteBuffers(1, &it->second.indices);
            it = skins_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::draw_skinned(const FramePlan& plan, const std::vector<SkinnedDraw>& draws) {
    if (draws.empty()) return;
    use_lit_program(skinned_program_, plan);
    // The figures sit under the car's roof: no snow settles on them and the rain does not wet them.
    skinned_program_.set("u_snow", 0.0f);
    // Has to follow use_lit_program, so that these zeros are the values in force for the draws
    // below.
    skinned_program_.set("u_wetness", 0.0f);
    const GLint bones = skinned_program_.uniform("u_bones");
    const GLint color = skinned_program_.uniform("u_color");
    const GLint emissive = skinned_program_.uniform("u_emissive");
    for (const SkinnedDraw& d : draws) {
        // A count above kMaxSkinBones would not fit the shader's palette array, so such a draw is
        // skipped. The plan must also keep the whole run inside bone_palette: first_bone 40 with
        // 20 bones reads entries 40 to 59.
        if (!d.skin || d.skin->mesh.indices.empty() || d.bone_count == 0 || d.bone_count > kMaxSkinBones) continue;
        GpuSkin& g = gpu_skin(d.skin);
        glUniformMatrix4fv(bones, static_cast<GLsizei>(d.bone_count), GL_FALSE, plan.bone_palette[d.first_bone].data());
        glUniform4f(color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform4f(emissive, d.emissive.r, d.emissive.g, d.emissive.b, d.emissive.a);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Instanced meshes may be drawn next, and they rely on the mesh program being current.
    use_lit_program(mesh_program_, plan);
}

// Draws the shadow casters from the light's view into whichever framebuffer the caller has bound.
// It shares gpu_skin with draw_skinned, so a skin uploaded here is not uploaded again for the
// scene. The skinned depth program stays in use afterwards.
void GlRenderer::draw_skinned_depth(const FramePlan& plan) {
    if (plan.skinned_casters.empty()) return;
    skinned_depth_program_.use();
    skinned_depth_program_.set("u_view_projection", plan.shadow.view_projection);
    const GLint bones = skinned_depth_program_.uniform("u_bones");
    for (const SkinnedDraw& d : plan.skinned_casters) {
        if (!d.skin || d.skin->mesh.indices.empty() || d.bone_count == 0 || d.bone_count > kMaxSkinBones) continue;
        GpuSkin& g = gpu_skin(d.skin);
        glUniformMatrix4fv(bones, static_cast<GLsizei>(d.bone_count), GL_FALSE, plan.bone_palette[d.first_bone].data());
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace dl
