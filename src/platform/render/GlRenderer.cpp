/*
 * Owns the renderer's GL objects and turns a frame plan and a UI list into one finished frame. A
 * frame passes through the shadow map, the scene target, a resolve when multisampling is on, the
 * present target with the UI on top, and last a copy to the window. Since present_ keeps the
 * finished image, a screenshot can be read back after the frame. GPU copies of meshes and skins
 * are swept from draw() at intervals. A current GL context is needed from construction to the end
 * of destruction.
 */
#include "render/GlRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/GlShaderSources.h"
#include "render/PngFile.h"

namespace dl {

// Builds the programs and the buffers whose layout stays fixed; draw() sizes the render targets
// through ensure_targets. It throws if GL is too old, a shader fails or a GL error is pending at
// the end.
GlRenderer::GlRenderer() {
    if (epoxy_gl_version() < 33)
        throw std::runtime_error("OpenGL 3.3 is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                                 std::to_string(epoxy_gl_version() % 10) + ")");
    namespace s = gl_sources;
    mesh_program_ = GlProgram("mesh", s::mesh_vertex, s::mesh_fragment);
    skinned_program_ = GlProgram("skinned mesh", s::skinned_vertex, s::mesh_fragment);
    depth_program_ = GlProgram("shadow", s::depth_vertex, s::depth_fragment);
    skinned_depth_program_ = GlProgram("skinned shadow", s::skinned_depth_vertex, s::depth_fragment);
    sky_program_ = GlProgram("sky", s::fullscreen_vertex, s::sky_fragment);
    effect_program_ = GlProgram("effect", s::effect_vertex, s::effect_fragment);
    present_program_ = GlProgram("present", s::fullscreen_vertex, s::present_fragment);
    ui_program_ = GlProgram("ui", s::ui_vertex, s::ui_fragment);
    precipitation_ = std::make_unique<GlPrecipitationPass>();

    glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
    glGenBuffers(1, &instance_buffer_);
    // Carries no attributes; the sky and present passes bind it because their corners come from
    // the vertex number alone.
    glGenVertexArrays(1, &empty_vao_);

    glGenVertexArrays(1, &effect_vao_);
    glGenBuffers(1, &effect_buffer_);
    // The vertex array remembers both layout and source buffer, so effect_pass only has to refill
    // the buffer.
    glBindVertexArray(effect_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, effect_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &ui_vao_);
    glGenBuffers(1, &ui_vertices_);
    glGenBuffers(1, &ui_indices_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vertices_);
    // Bound while ui_vao_ is bound, so the vertex array records it as its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_indices_);
    const auto ui_stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only one level the texture would count as
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // This check runs whatever the environment variable says, so a broken set-up stops here rather
    // than showing up as odd frames.
    if (gl_check("renderer start-up") > 0) throw std::runtime_error("the GL renderer could not set itself up");
}

// Frees what the class holds by plain GL name. The programs delete themselves once this body has
// finished, so the context must outlive the whole object. Deleting a name of 0 is ignored by GL.
GlRenderer::~GlRenderer() {
    precipitation_.reset();
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [key, g] : skins_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.influences);
        glDeleteBuffers(1, &g.indices);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    free_target(scene_);
    free_target(resolved_);
    free_target(present_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_map_) glDeleteTextures(1, &shadow_map_);
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteBuffers(1, &effect_buffer_);
    glDeleteBuffers(1, &ui_vertices_);
    glDeleteBuffers(1, &ui_indices_);
    glDeleteVertexArrays(1, &effect_vao_);
    glDeleteVertexArrays(1, &ui_vao_);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteTextures(1, &white_);
}

// Asking for errors can make the driver wait for queued work, so passes do it only when the
// variable is set.
void GlRenderer::check(const char* pass) {
    if (gl_checks_enabled()) gl_check(pass);
}

// Runs the passes in the order their results are needed: instances before the meshes that read
// them, shadows before the lit scene, the resolve before present_pass. The UI and the copy to the
// window happen even when the scene is skipped.
void GlRenderer::draw(const FramePlan& plan, const DrawList2D& ui) {
    ensure_targets(plan);
    check("frame set-up");
    // A page over the whole window (the loading screen) hides the scene: not drawing it keeps
    // the frames behind the page short.
    if (!covers_window(ui, present_.width, present_.height)) {
        // Without a camera there is nothing to upload or shadow, but scene_pass still runs to
        // clear its target.
        if (plan.has_camera) {
            upload_instances(plan);
            check("instance upload");
            if (plan.shadow.enabled) shadow_pass(plan);
        }
        scene_pass(plan);
        // present_pass samples an ordinary texture, so the multisampled image is first averaged
        // into resolved_. GL requires both rectangles of such a blit to be the same size.
        if (scene_.samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
            glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, resolved_.width, resolved_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            check("anti-aliasing resolve");
        }
        present_pass(plan);
    }
    // Drawn after scaling and at the window's own size, so the UI stays sharp when the scene is
    // rendered smaller.
    ui_pass(ui, present_.width, present_.height);
    // To the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles are equal, so this copies pixel for pixel.
    glBlitFramebuffer(0, 0, present_.width, present_.height, 0, 0, present_.width, present_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    check("copy to the window");
    has_frame_ = true;
    // Sweeping every 300 frames keeps the cost off most frames; the memory of a vanished mesh may
    // stay in use that long.
    if (++frames_ % 300 == 0) {
        drop_unused_meshes();
        drop_unused_skins();
    }
}

// Reads back present_, not the window, whose contents are undefined after a buffer swap. It
// reports failure through error and the return value, and refuses before the first frame because
// present_ holds no image yet.
bool GlRenderer::save_screenshot(const std::string& file, std::string& error) {
    if (!has_frame_) {
        error = "no frame has been drawn yet";
        return false;
    }
    const int w = present_.width, h = present_.height;
    // Four bytes per pixel: 1920 by 1080 takes 8,294,400 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, so the file writer has to be the one that takes rows bottom
    // up.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    check("screenshot read-back");
    return write_png_bottom_up(file, w, h, pixels, error);
}

}  // namespace dl
