#pragma once
// One frame prepared for drawing: the camera, the sun, the visible geometry grouped into
// instanced draws, the effect triangles and the counts. Both back ends draw from this, so the
// null renderer's counts are the GL renderer's counts.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/Mesh.h"
#include "render/Matrix.h"
#include "render/SkinnedMesh.h"

namespace dl {

struct InstanceData {
    Mat4 model;
    Color color;     // the material's main colour
    Color emissive;
};

// One draw call: instance_count copies of a mesh, their data at first_instance onward.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    std::uint32_t first_instance = 0;
    std::uint32_t instance_count = 0;
    bool merged = false;  // static geometry merged at scene activation
};

// One skinned mesh; its vertices follow bone_count matrices of the plan's bone palette from
// first_bone on (bone pose in the world times the inverse bind pose).
struct SkinnedDraw {
    std::shared_ptr<const SkinnedMesh> skin;
    std::shared_ptr<const Mesh> mesh;  // the skin's own mesh
    std::uint32_t first_bone = 0;
    std::uint32_t bone_count = 0;
    Color color;
    Color emissive;
};

// Effect triangles in world space. uv runs -1..1 across a sprite; the further from the centre,
// the more transparent.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct CameraView {
    Mat4 view;
    Mat4 projection;
    Mat4 view_projection;
    Vec3 position;
    Vec3 forward;
    float near_clip = 0.3f;
    float far_clip = 1000;
    Color clear_color;
    bool color_correction = false;
    float contrast = 1, saturation = 1, lift = 0, gamma = 1;
};

struct SunView {
    Vec3 direction;  // the way the light travels
    Color color;     // times intensity
    float shadow_strength = 0.65f;
};

struct ShadowView {
    bool enabled = false;
    Mat4 view_projection;
    int map_size = 0;
    int filter_radius = 0;
};

inline constexpr int kMaxWeatherShelters = 4;

struct EnvironmentView {
    bool sky = false;  // false: clear to the camera's clear colour
    Color ambient;
    Color sky_top;
    Color sky_horizon;
    bool fog = false;
    Color fog_color;
    float fog_start = 0;
    float fog_end = 0;
    float wetness = 0;     // 0..1 on upward faces
    float snow_cover = 0;  // 0..1 on upward faces
    Color snow_color;
    // Roofed spaces near the camera where neither lies: world to box, inside within -1..1.
    int shelter_count = 0;
    Mat4 shelters[kMaxWeatherShelters];
};

// One precipitation effect: its drops are one instanced draw of a camera-facing quad each.
struct PrecipitationDraw {
    bool streaks = true;         // stretched along `velocity`; otherwise round flakes
    std::uint32_t first_drop = 0;  // into FramePlan::drops
    std::uint32_t drop_count = 0;
    Vec3 velocity;               // metres per second, where every drop is headed
    float size = 0.02f;
    float length = 0.5f;
    float splash_size = 0.14f;  // drops whose seed is 2 or more are splashes of this width
    Color color;
};

// A drop as the GPU reads it: world position and a 0..1 number of its own (a splash: 2 plus
// its 0..1 age).
struct DropInstance {
    Vec3 position;
    float seed = 0;
};
static_assert(sizeof(DropInstance) == 4 * sizeof(float));

struct FrameStats {
    int draw_calls = 0;         // every draw call of the frame except the UI's
    int shadow_draw_calls = 0;  // of which the shadow pass
    long long triangles = 0;    // main pass
    int visible_renderers = 0;
    int culled_renderers = 0;
    int instanced_draws = 0;    // draws of more than one instance
    int merged_draws = 0;
    int particles = 0;
    int precipitation_draws = 0;
    int drops = 0;
    int ui_draw_calls = 0;
    int skinned_draws = 0;
};

struct FramePlan {
    bool has_camera = false;
    int render_width = 1;
    int render_height = 1;
    int window_width = 1;
    int window_height = 1;
    int msaa_samples = 0;
    CameraView camera;
    SunView sun;
    ShadowView shadow;
    EnvironmentView environment;
    std::vector<InstanceData> instances;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<MeshDraw> shadow_casters;
    std::vector<SkinnedDraw> skinned;              // opaque ones, drawn after the opaque meshes
    std::vector<SkinnedDraw> skinned_transparent;  // drawn after the transparent meshes
    std::vector<SkinnedDraw> skinned_casters;      // opaque ones inside the sun's box, into the shadow map
    std::vector<Mat4> bone_palette;
    std::vector<EffectVertex> blended;   // alpha blended: smoke, trails, blob shadows
    std::vector<EffectVertex> additive;  // added: flares
    std::vector<DropInstance> drops;
    std::vector<PrecipitationDraw> precipitation;
    FrameStats stats;
};

}  // namespace dl
