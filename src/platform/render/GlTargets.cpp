// The off-screen images a frame is drawn into, remade when the window, the render resolution,
// the anti-aliasing or the shadow map size changes.
#include <algorithm>
#include <stdexcept>

#include "render/GlRenderer.h"

namespace dl {

// The sample count tells whether color names a renderbuffer or a texture, so it must still be the
// value the target was made with. The final reset zeroes every name, which makes a second call
// harmless.
void GlRenderer::free_target(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.samples > 0) {
        if (t.color) glDeleteRenderbuffers(1, &t.color);
    } else if (t.color) {
        glDeleteTextures(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Replaces whatever the target held. With samples above 0 the colour image is a multisampled
// renderbuffer, which shaders cannot sample; with 0 it is a texture that a later pass can read.
// Throws if the driver rejects the combination, and leaves framebuffer 0 bound either way.
void GlRenderer::make_target(Target& t, int width, int height, int samples, bool with_depth) {
    free_target(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There are no mipmaps, and the default minifying filter expects them, so without this
        // line the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (with_depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("an off-screen image of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " cannot be made (framebuffer status " + std::to_string(status) + ")");
}

// Called with the frame's plan before drawing; it remakes only what has changed, so a steady frame
// allocates nothing.
void GlRenderer::ensure_targets(const FramePlan& plan) {
    // At least 1, because std::clamp needs its upper bound to be no lower than its lower one.
    const int limit = std::max(max_texture_size_, 1);
    const int rw = std::clamp(plan.render_width, 1, limit), rh = std::clamp(plan.render_height, 1, limit);
    // A window size of 0 becomes 1, since a framebuffer image cannot have zero width or height.
    const int ww = std::clamp(plan.window_width, 1, limit), wh = std::clamp(plan.window_height, 1, limit);
    const int samples = std::min(plan.msaa_samples, max_samples_);
    // Compares with the limited values, not the requested ones. If 8 samples are asked for and 4
    // are possible, the target stores 4 and matches next time; comparing with 8 would rebuild it
    // every frame.
    if (scene_.width != rw || scene_.height != rh || scene_.samples != samples) {
        make_target(scene_, rw, rh, samples, true);
        // Only a multisampled scene needs a single-sample copy to be read as a texture. Without
        // multisampling the scene's own colour texture serves, so the copy is released.
        if (samples > 0) make_target(resolved_, rw, rh, 0, false);
        else free_target(resolved_);
    }
    if (present_.width != ww || present_.height != wh) make_target(present_, ww, wh, 0, false);
    if (plan.shadow.enabled) ensure_shadow_map(std::min(plan.shadow.map_size, limit));
}

// Makes a square depth texture and a framebuffer for it, and returns at once if the size is
// unchanged.
void GlRenderer::ensure_shadow_map(int size) {
    if (size == shadow_size_ && shadow_map_) return;
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_map_) glDeleteTextures(1, &shadow_map_);
    shadow_size_ = size;
    glGenTextures(1, &shadow_map_);
    glBindTexture(GL_TEXTURE_2D, shadow_map_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return a comparison instead of a depth. With less-or-equal, a
    // reference of 0.4 against a stored 0.5 gives 1 (lit) and 0.6 gives 0 (shadowed).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
    // With no colour image attached, leaving the draw and read buffers at their defaults would
    // make the framebuffer incomplete in GL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("a shadow map of " + std::to_string(size) + " texels cannot be made");
}

}  // namespace dl
