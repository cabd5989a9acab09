/*
 * Stores GLSL 3.30 source as string constants, in vertex and fragment stages that meet through
 * matching in and out names. The instanced and skinned lit vertex stages hand the same five
 * outputs to the one lit fragment shader, so both kinds of mesh are shaded alike, while the depth
 * stages work out a position and nothing else. The fullscreen triangle supplies v_ndc to the sky
 * and v_uv to the final image pass. Attribute locations are a contract with the vertex array
 * setup: 0 to 2 hold vertex data, 3 to 8 instance data in the mesh shaders, 9 and 10 bone data.
 * Uniforms are looked up by name, so renaming one here means renaming it in the C++ code too.
 */
#include "render/GlShaderSources.h"

namespace dl::gl_sources {

// Instanced meshes: the model matrix, colour and emissive come per instance.
const char* const mesh_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_emissive;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emissive;
out vec4 v_light;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    // Dividing by the squared scale keeps normals square to stretched faces.
    vec3 inv_sq = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8), 1.0 / max(dot(m[2], m[2]), 1e-8));
    v_normal = m * (a_normal * inv_sq);
    v_world = world.xyz;
    v_color = a_color * i_color;
    v_emissive = i_emissive.rgb * i_emissive.a;
    v_light = u_light_view_projection * world;
    gl_Position = u_view_projection * world;
}
)";

const char* const mesh_fragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emissive;
in vec4 v_light;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
uniform int u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform int u_shadows;
uniform sampler2DShadow u_shadow_map;
uniform int u_filter_radius;
uniform float u_texel;
uniform float u_shadow_strength;
uniform float u_wetness;
uniform float u_snow;
uniform vec3 u_snow_color;
uniform vec3 u_sky_color;
uniform int u_shelter_count;
uniform mat4 u_shelters[4];
out vec4 o_color;

// 0 inside a roofed space (a car's cabin), where no weather lies; 1 in the open.
float open_air() {
    for (int i = 0; i < u_shelter_count; ++i) {
        vec3 q = (u_shelters[i] * vec4(v_world, 1.0)).xyz;
        if (all(lessThanEqual(abs(q), vec3(1.0)))) return 0.0;
    }
    return 1.0;
}

float sunlight_reaching(float n_dot_l) {
    if (u_shadows == 0) return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = u_texel * (1.5 + 3.0 * (1.0 - n_dot_l));
    float sum = 0.0;
    float taps = 0.0;
    for (int x = -u_filter_radius; x <= u_filter_radius; ++x)
        for (int y = -u_filter_radius; y <= u_filter_radius; ++y) {
            sum += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * u_texel, p.z - bias));
            taps += 1.0;
        }
    return sum / taps;
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 l = -u_sun_direction;
    float n_dot_l = max(dot(n, l), 0.0);
    float reach = sunlight_reaching(n_dot_l);
    float lit = n_dot_l * (1.0 - u_shadow_strength * (1.0 - reach));
    // Sky light from above, a little bounce from below.
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    vec3 to_eye = normalize(u_camera_position - v_world);
    // Weather lies on what faces the sky: snow whitens it (dark asphalt less, as slush), rain
    // darkens it and makes it shine and mirror the sky at a glancing view.
    vec3 base = v_color.rgb;
    float upward = smoothstep(0.55, 0.9, n.y) * (u_snow > 0.0 || u_wetness > 0.0 ? open_air() : 1.0);
    float luma = dot(base, vec3(0.299, 0.587, 0.114));
    base = mix(base, u_snow_color, u_snow * upward * mix(0.6, 1.0, smoothstep(0.12, 0.4, luma)));
    float wet = u_wetness * upward;
    base *= 1.0 - 0.5 * wet;
    float shininess = mix(40.0, 160.0, wet);
    float highlight = pow(max(dot(n, normalize(l + to_eye)), 0.0), shininess) * (0.18 + 1.2 * wet) * reach * step(0.0, dot(n, l));
    float glance = pow(1.0 - max(dot(n, to_eye), 0.0), 5.0);
    vec3 color = base * (ambient + u_sun_color * lit) + u_sun_color * highlight + u_sky_color * (wet * 0.3 * glance) + v_emissive;
    if (u_fog != 0) {
        float d = distance(v_world, u_camera_position);
        float f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
        color = mix(color, u_fog_color, f);
    }
    o_color = vec4(color, v_color.a);
}
)";

// Skinned meshes: each vertex is moved by up to four palette matrices (already in world space),
// blended by its weights; colour and emissive are the material's, one draw per mesh.
const char* const skinned_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 9) in vec4 a_bones;
layout(location = 10) in vec4 a_weights;
uniform mat4 u_bones[32];
uniform vec4 u_color;
uniform vec4 u_emissive;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emissive;
out vec4 v_light;
void main() {
    mat4 skin = u_bones[int(a_bones.x)] * a_weights.x + u_bones[int(a_bones.y)] * a_weights.y +
                u_bones[int(a_bones.z)] * a_weights.z + u_bones[int(a_bones.w)] * a_weights.w;
    vec4 world = skin * vec4(a_position, 1.0);
    v_normal = mat3(skin) * a_normal;
    v_world = world.xyz;
    v_color = a_color * u_color;
    v_emissive = u_emissive.rgb * u_emissive.a;
    v_light = u_light_view_projection * world;
    gl_Position = u_view_projection * world;
}
)";

// Instanced meshes into a depth image. Position and model matrix keep the locations they have in
// mesh_vertex, so a vertex array set up for that shader also fits this one, and the normal and
// colour attributes are simply not read. Moving a location in one shader but not the other would
// feed the wrong data to one of the passes.
const char* const depth_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_view_projection;
void main() {
    gl_Position = u_view_projection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

// Skinned meshes into the shadow map: the same palette blend, only the position.
const char* const skinned_depth_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 9) in vec4 a_bones;
layout(location = 10) in vec4 a_weights;
uniform mat4 u_bones[32];
uniform mat4 u_view_projection;
void main() {
    mat4 skin = u_bones[int(a_bones.x)] * a_weights.x + u_bones[int(a_bones.y)] * a_weights.y +
                u_bones[int(a_bones.z)] * a_weights.z + u_bones[int(a_bones.w)] * a_weights.w;
    gl_Position = u_view_projection * skin * vec4(a_position, 1.0);
}
)";

// The body is empty because the rasteriser writes depth by itself. It declares no colour output,
// which suits the shadow framebuffer: that one has no colour image and its draw buffer is set to
// none.
const char* const depth_fragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen; v_ndc is its clip position, v_uv the 0..1 texture place.
const char* const fullscreen_vertex = R"(#version 330 core
out vec2 v_ndc;
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel back into a view ray: its far-plane point is unprojected, divided by w, and the
// camera position is subtracted. The matrix and the camera position must therefore come from the
// same view, or the gradient slides against the scene. The power 0.55 lifts the top colour
// quickly: at dir.y 0.25 the mix is already about 0.47. Below the horizon the darkening stops at
// 15 percent, reached at dir.y -1/3. Both branches give u_horizon at dir.y 0, so no seam shows.
const char* const sky_fragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_position);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(u_horizon, u_top, pow(up, 0.55));
    // Below the horizon the fog colour carries on, a shade darker.
    if (dir.y < 0.0) color = u_horizon * (1.0 - 0.15 * clamp(-dir.y * 3.0, 0.0, 1.0));
    o_color = vec4(color, 1.0);
}
)";

// Positions arrive in world space with no model matrix, so sprite corners must be placed and
// turned towards the camera before upload. The world position is passed on only for the fog
// distance.
const char* const effect_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Draws a soft round spot: v_uv must be 0 at the centre, and everything from length 1 outwards is
// discarded, which cuts off the corners of a quad. Halfway through the fade, at length 0.675, soft
// is 0.5: a blended sprite keeps half its alpha, while a glow keeps a quarter of its colour
// because soft is squared. The additive branch ignores v_color.a, so brightness must already be in
// the rgb. The blend state has to agree with u_additive, since the two branches output different
// kinds of alpha.
const char* const effect_fragment = R"(#version 330 core
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform int u_additive;
uniform int u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform vec3 u_camera_position;
out vec4 o_color;
void main() {
    float soft = 1.0 - smoothstep(0.35, 1.0, length(v_uv));
    if (soft <= 0.0) discard;
    float f = 0.0;
    if (u_fog != 0) {
        float d = distance(v_world, u_camera_position);
        f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
    }
    if (u_additive != 0) {
        // Glows fade with distance instead of turning fog-coloured.
        o_color = vec4(v_color.rgb * soft * soft * (1.0 - f), 1.0);
    } else {
        o_color = vec4(mix(v_color.rgb, u_fog_color, f), v_color.a * soft);
    }
}
)";

// Scales the rendered image to the window and, when the camera asks, applies the curves.
const char* const present_fragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_image;
uniform int u_correct;
uniform float u_contrast;
uniform float u_saturation;
uniform float u_lift;
uniform float u_gamma;
out vec4 o_color;
void main() {
    vec3 c = texture(u_image, v_uv).rgb;
    if (u_correct != 0) {
        c = (c - 0.5) * u_contrast + 0.5;
        c = c + u_lift * (1.0 - c);
        float luma = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(luma), c, u_saturation);
        c = pow(clamp(c, 0.0, 1.0), vec3(1.0 / u_gamma));
    }
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// u_pixels takes 2D positions to clip space, so it has to follow the size of the image being drawn
// to. Every vertex gets z 0, which leaves overlap to the order of drawing rather than to depth.
const char* const ui_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_pixels;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_pixels * vec4(a_position, 0.0, 1.0);
}
)";

// Multiplies all four channels, so a texture alpha of 0.5 under a vertex alpha of 0.5 gives 0.25.
// With a plain white texture bound the result is the vertex colour itself, which lets untextured
// shapes share this program.
const char* const ui_fragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace dl::gl_sources
