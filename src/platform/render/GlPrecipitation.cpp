/*
 * Draws falling drops as quads turned to the camera: long streaks, round dots, or splashes
 * standing on the ground. The constructor sets up a single per-instance attribute, a position with
 * a seed in w. Each frame, draw() uploads all drops at once and then issues one instanced strip
 * per effect, aimed at that effect's run of drops. The vertex shader works out corners, size and
 * fade, and the fragment shader shapes the alpha and mixes in fog. A seed of 2 or more makes a
 * drop a splash, so ordinary seeds must stay below that.
 */
#include "render/GlPrecipitation.h"

#include <algorithm>
#include <cstddef>

namespace dl {
namespace {

// Corners come from the vertex number (a four-vertex strip); the drop from the instance.
const char* const vertex_source = R"(#version 330 core
layout(location = 0) in vec4 i_drop;
uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform vec3 u_velocity;
uniform float u_size;
uniform float u_length;
uniform float u_pixel;
uniform int u_streaks;
uniform float u_splash_size;
out vec2 v_corner;
out vec3 v_world;
out float v_fade;
flat out int v_splash;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vec3 p = i_drop.xyz;
    float seed = i_drop.w;
    float dist = distance(p, u_camera_position);
    v_corner = corner;
    // A splash (its seed is 2 plus its age): a low crown standing on the ground, widening and
    // fading as it ages.
    v_splash = seed >= 2.0 ? 1 : 0;
    if (v_splash != 0) {
        float age = clamp(seed - 2.0, 0.0, 1.0);
        // Sizes differ from splash to splash by where they land.
        float vary = 0.65 + 0.7 * fract(sin(dot(p.xz, vec2(12.9898, 78.233))) * 43758.5453);
        float w = max(u_splash_size * vary * (0.35 + 0.65 * sqrt(age)), dist * u_pixel);
        v_fade = (1.0 - age) * smoothstep(0.4, 2.5, dist);
        vec3 world = p + u_camera_right * (corner.x * 0.5 * w) + vec3(0.0, 1.0, 0.0) * ((corner.y + 1.0) * 0.3 * w);
        v_world = world;
        gl_Position = u_view_projection * vec4(world, 1.0);
        return;
    }
    // Thinner than a pixel would flicker: widen to one pixel and fade by as much instead.
    float wanted = u_streaks != 0 ? u_size : u_size * (0.6 + 0.8 * seed);
    float width = max(wanted, dist * u_pixel);
    v_fade = (wanted / width) * smoothstep(0.4, 2.5, dist);
    vec3 world;
    if (u_streaks != 0) {
        vec3 along = normalize(u_velocity);
        vec3 side = cross(along, normalize(u_camera_position - p));
        float l = length(side);
        side = l > 1e-4 ? side / l : u_camera_right;
        float len = u_length * (0.7 + 0.6 * seed);
        world = p + along * (corner.y * 0.5 * len) + side * (corner.x * 0.5 * width);
    } else {
        world = p + (u_camera_right * corner.x + u_camera_up * corner.y) * (0.5 * width);
    }
    v_world = world;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Shapes the quad from v_corner, which runs from -1 to 1 both ways, and drops fragments too faint
// to see. Fog also thins the drop: with a range of 20 to 100, a point 60 away gets f = 0.5, so its
// colour goes halfway to the fog and it keeps 1 - 0.35 = 0.65 of its alpha. The small floor under
// the range avoids dividing by zero when both ends are equal.
const char* const fragment_source = R"(#version 330 core
in vec2 v_corner;
in vec3 v_world;
in float v_fade;
flat in int v_splash;
uniform vec3 u_color;
uniform float u_alpha;
uniform int u_streaks;
uniform int u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform vec3 u_camera_position;
out vec4 o_color;
void main() {
    float a;
    if (v_splash != 0) {
        // The crown: an arc open at the top, brightest along its rim.
        float r = length(vec2(v_corner.x, v_corner.y + 1.0) * vec2(1.0, 0.5));
        if (r >= 1.0) discard;
        a = smoothstep(0.45, 0.8, r) * (1.0 - smoothstep(0.85, 1.0, r)) * 1.6;
    } else if (u_streaks != 0) {
        // Bright at the head (corner.y = 1 is downstream), fading up the tail.
        a = (1.0 - abs(v_corner.x)) * smoothstep(-1.0, 0.6, v_corner.y) * (1.0 - smoothstep(0.85, 1.0, v_corner.y));
    } else {
        float r = length(v_corner);
        if (r >= 1.0) discard;
        a = 1.0 - smoothstep(0.35, 1.0, r);
    }
    a *= u_alpha * v_fade;
    if (a <= 0.003) discard;
    vec3 color = u_color;
    if (u_fog != 0) {
        float d = distance(v_world, u_camera_position);
        float f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
        color = mix(color, u_fog_color, f);
        a *= 1.0 - 0.7 * f;
    }
    o_color = vec4(color, a);
}
)";

}  // namespace

// Needs a current GL context. program_ is built first, so a shader that fails to compile throws
// before the vertex array and buffer exist.
GlPrecipitationPass::GlPrecipitationPass() : program_("precipitation", vertex_source, fragment_source) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // One drop serves all four corners of its quad; without the divisor each corner would read a
    // different drop.
    glVertexAttribDivisor(0, 1);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(DropInstance), nullptr);
    glBindVertexArray(0);
}

// The context must still be current here, which is why GlRenderer resets this pass in its own
// destructor.
GlPrecipitationPass::~GlPrecipitationPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Uploads every drop of the frame, sets the values all effects share, then draws the effects in
// plan order. Each effect names its drops by first_drop and drop_count within plan.drops.
void GlPrecipitationPass::draw(const FramePlan& plan) {
    if (plan.precipitation.empty() || plan.drops.empty()) return;
    const CameraView& cam = plan.camera;
    const EnvironmentView& env = plan.environment;
    const Mat4& view = cam.view;
    // A view matrix holds the inverse of the camera's rotation, so its first two rows are the
    // camera's right and up axes in world space. The shader uses them to turn quads towards the
    // viewer.
    const Vec3 right{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vec3 up{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    // The world size of one pixel at a distance of one metre.
    const float focal = std::max(cam.projection.at(1, 1), 1e-3f);
    // At one metre the view is 2 / focal high. With a 90 degree vertical view focal is 1, so 1000
    // rows give 0.002 a pixel. The shader multiplies by distance: 30 metres away a pixel spans
    // 0.06, so a streak 0.02 wide is widened to 0.06 and drawn at a third of its strength. The
    // floors on focal and height keep the division finite.
    const float pixel = 2.0f / (focal * static_cast<float>(std::max(plan.render_height, 1)));

    program_.use();
    program_.set("u_view_projection", cam.view_projection);
    program_.set("u_camera_position", cam.position);
    program_.set("u_camera_right", right);
    program_.set("u_camera_up", up);
    program_.set("u_pixel", pixel);
    program_.set("u_fog", env.fog ? 1 : 0);
    program_.set("u_fog_color", env.fog_color);
    program_.set("u_fog_range", Vec2{env.fog_start, env.fog_end});
    // Set here so the result does not depend on which blend function the previous pass left
    // behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.drops.size() * sizeof(DropInstance)), plan.drops.data(), GL_STREAM_DRAW);
    for (const PrecipitationDraw& d : plan.precipitation) {
        if (d.drop_count == 0) continue;
        // Streaks keep the exact width u_size, while round drops vary with their seed: 0 gives 0.6
        // times the size and 1 gives 1.4 times.
        program_.set("u_streaks", d.streaks ? 1 : 0);
        program_.set("u_velocity", d.velocity);
        program_.set("u_size", d.size);
        program_.set("u_length", d.length);
        program_.set("u_splash_size", d.splash_size);
        program_.set("u_color", d.color);
        // The Color form of set() sends only red, green and blue, so alpha needs a uniform of its
        // own.
        program_.set("u_alpha", d.color.a);
        // Moves the attribute to this effect's first drop, as there is no base instance in GL 3.3.
        // With first_drop 100 and drop_count 50 the draw reads drops 100 to 149.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(DropInstance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(d.first_drop) * sizeof(DropInstance)));
        // Vertex numbers 0 to 3 become the corners (-1,-1), (1,-1), (-1,1) and (1,1), an order the
        // strip joins into two triangles.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(d.drop_count));
    }
    glBindVertexArray(0);
}

}  // namespace dl
