#pragma once
// Draws the plan's precipitation: every effect's drops in one instanced draw of a quad each,
// stretched along the fall for rain and round for snow, after the scene's other see-through
// things. The drops of the frame go up to the GPU in one buffer.
#include <epoxy/gl.h>

#include "render/FramePlan.h"
#include "render/GlProgram.h"

namespace dl {

class GlPrecipitationPass {
public:
    GlPrecipitationPass();
    ~GlPrecipitationPass();
    GlPrecipitationPass(const GlPrecipitationPass&) = delete;
    GlPrecipitationPass& operator=(const GlPrecipitationPass&) = delete;

    // Expects the scene's framebuffer bound, depth test on, depth writes off, blending on.
    void draw(const FramePlan& plan);

private:
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace dl
