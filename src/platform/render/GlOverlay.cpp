// The passes that are not scene meshes: sky, effects, the scaling/colour pass and the UI.
#include <algorithm>

#include "render/GlRenderer.h"

#include <string>

#include "core/Log.h"

namespace dl {

// Paints the sky over the whole target with one triangle, ignoring depth, so it must run before
// any geometry or it would cover it. Depth writes are restored at the end, but the depth test
// stays off for scene_pass to enable.
void GlRenderer::sky_pass(const FramePlan& plan) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_program_.use();
    sky_program_.set("u_inverse_view_projection", inverse(plan.camera.view_projection));
    sky_program_.set("u_camera_position", plan.camera.position);
    sky_program_.set("u_top", plan.environment.sky_top);
    sky_program_.set("u_horizon", plan.environment.sky_horizon);
    // The core profile will not draw without a vertex array, so one with no attributes is bound
    // and the shader has only the vertex number to place its three corners.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    check("sky pass");
}

// Draws one list of finished triangles; only the view-projection is applied, so the vertices must
// already be in world space. scene_pass calls it for the blended list and then for the additive
// one. Both share one buffer, whose store is replaced on each call.
void GlRenderer::effect_pass(const FramePlan& plan, const std::vector<EffectVertex>& vertices, bool additive) {
    if (vertices.empty()) return;
    const EnvironmentView& env = plan.environment;
    effect_program_.use();
    effect_program_.set("u_view_projection", plan.camera.view_projection);
    effect_program_.set("u_additive", additive ? 1 : 0);
    effect_program_.set("u_fog", env.fog ? 1 : 0);
    effect_program_.set("u_fog_color", env.fog_color);
    effect_program_.set("u_fog_range", Vec2{env.fog_start, env.fog_end});
    effect_program_.set("u_camera_position", plan.camera.position);
    // Additive light is a plain sum, so triangle order does not matter there. The other mode lays
    // each triangle over what is already drawn, so its list order shows.
    if (additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(effect_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, effect_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    // Ordinary alpha blending is put back so the additive mode does not leak into later draws.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    check(additive ? "flare pass" : "particle pass");
}

// Draws the scene image across the whole of present_, which scales it from the scene's size to the
// window's and applies the colour correction on the way. The UI comes later, so it is neither
// scaled nor corrected.
void GlRenderer::present_pass(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo);
    glViewport(0, 0, present_.width, present_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    present_program_.use();
    const CameraView& cam = plan.camera;
    present_program_.set("u_image", 0);
    present_program_.set("u_correct", plan.has_camera && cam.color_correction ? 1 : 0);
    present_program_.set("u_contrast", cam.contrast);
    present_program_.set("u_saturation", cam.saturation);
    present_program_.set("u_lift", cam.lift);
    present_program_.set("u_gamma", cam.gamma);
    glActiveTexture(GL_TEXTURE0);
    // With multisampling on, the image comes from resolved_, so draw() must have done its resolve
    // blit before this pass.
    glBindTexture(GL_TEXTURE_2D, scene_.samples > 0 ? resolved_.color : scene_.color);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    check("scaling and colour pass");
}

// Finds the GL texture for a UI texture id and uploads the pixels again when the version differs.
// Id 0, an unknown id, an empty size or too few pixel bytes all fall back to the white texture, so
// the command is still drawn. It binds the texture while updating it, and ui_pass binds the result
// again.
GLuint GlRenderer::ui_texture(const DrawList2D& ui, std::uint32_t id) {
    if (id == 0) return white_;
    const Texture2D* source = nullptr;
    // The search does not stop at a match, so the last texture wins if two share an id.
    for (const Texture2D* t : ui.textures)
        if (t && t->id == id) source = t;
    // Four bytes per pixel: a 64 by 32 texture needs 8192 bytes. Checking this first keeps the
    // upload from reading past the end of rgba.
    const std::size_t need = source ? static_cast<std::size_t>(source->width) * static_cast<std::size_t>(source->height) * 4 : 0;
    if (!source || source->width <= 0 || source->height <= 0 || source->rgba.size() < need) return white_;
    GpuTexture& g = textures_[id];
    // This mark is what saves the entry from the sweep at the end of ui_pass.
    g.used = true;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != source->version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width, source->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, source->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = source->version;
    }
    return g.id;
}

// Draws the UI over present_ in command order, so later commands cover earlier ones. A list
// without commands returns before the texture sweep, so cached textures then stay until the next
// UI that draws something.
void GlRenderer::ui_pass(const DrawList2D& ui, int width, int height) {
    if (ui.commands.empty()) return;
    // Indices are checked before any GL call, since one past the vertices would make the GPU read
    // outside the buffer. A single bad index drops the whole UI for the frame.
    for (std::uint32_t i : ui.indices)
        if (i >= ui.vertices.size()) {
            log_once("render.ui-index", "render: the UI draw list names vertex " + std::to_string(i) + " of " +
                                            std::to_string(ui.vertices.size()) + "; the UI is not drawn");
            return;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so an opaque target stays opaque: source alpha 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_program_.use();
    ui_program_.set("u_pixels", pixel_matrix(static_cast<float>(width), static_cast<float>(height)));
    ui_program_.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(Vertex2D)), ui.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);
    // All marks are cleared first, ui_texture sets them again for the ids drawn, and whatever is
    // still unmarked after the loop is deleted.
    for (auto& [id, t] : textures_) t.used = false;
    for (const DrawCommand2D& c : ui.commands) {
        // A command reaching past the index list is skipped rather than read out of bounds.
        if (c.index_count == 0 || static_cast<std::size_t>(c.first_index) + c.index_count > ui.indices.size()) continue;
        // A clip width of zero or less means the command is not clipped at all, whereas a clip
        // height of zero or less hides it.
        if (c.clip_w > 0) {
            // In a window 600 high, a clip at y 100 with height 50 gets its lower edge at 600 -
            // 150 = 450.
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes count from the bottom row.
            glScissor(c.clip_x, height - (c.clip_y + c.clip_h), c.clip_w, std::max(c.clip_h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, ui_texture(ui, c.texture));
        // The last argument is a byte offset into the bound index buffer: first_index 30 starts at
        // byte 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(c.first_index) * sizeof(std::uint32_t)));
    }
    // Textures the UI no longer names go.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // A scissor box left on would also clip the copy to the window that follows in draw().
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    check("UI pass");
}

}  // namespace dl
