#pragma once
// The engine's quality levels 0..5 and the size of the rendered image. A level sets everything at
// once: shadows, anti-aliasing, the particle budget and how far small objects are drawn.
namespace dl {

struct QualitySettings {
    bool shadow_map = false;     // off: blob shadows under the objects that ask for one
    int shadow_map_size = 0;     // texels along each side
    int shadow_filter_radius = 0;  // PCF taps each way from the centre: 1 gives 3x3
    float shadow_distance = 0;   // metres in front of the camera that receive shadows
    int msaa_samples = 0;        // 0: off
    int particle_budget = 0;     // live particles across every emitter
    float detail_distance = 0;   // small objects beyond this are not drawn
};

inline constexpr int kQualityLevels = 6;
// Objects whose bounding sphere is smaller than this count as detail.
inline constexpr float kDetailObjectRadius = 2.0f;

// The settings of a level; levels outside 0..5 read as the nearest one.
QualitySettings quality_settings_for(int level);

// The current level (starts at 3). A value outside 0..5 logs one line and changes nothing.
int quality_level();
void set_quality_level(int level);
const QualitySettings& quality_settings();

// Size of the image the scene is rendered at before it is scaled to the window. Width or height
// 0 (the start) means the window's own size; negative values are refused with a log line.
struct RenderResolution {
    int width = 0;
    int height = 0;
};
RenderResolution render_resolution();
void set_render_resolution(int width, int height);
// The size actually rendered for a window of the given size.
RenderResolution resolved_render_size(int window_width, int window_height);

}  // namespace dl
