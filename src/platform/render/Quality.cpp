/*
 * Keeps the current quality level, its settings and the chosen render resolution in one
 * function-local static that the getters and setters share. Setters check their input first and
 * leave the state untouched when they refuse it. Level and resolution are independent: changing
 * one never alters the other.
 */
#include "render/Quality.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Log.h"

namespace dl {
namespace {

// Levels 0-1 are for weak devices: no shadow map and no anti-aliasing.
constexpr std::array<QualitySettings, kQualityLevels> kLevels = {{
    {false, 0, 0, 0, 0, 150, 80},
    {false, 0, 0, 0, 0, 300, 140},
    {true, 1024, 1, 50, 0, 500, 200},
    {true, 2048, 1, 60, 2, 800, 300},
    {true, 2048, 2, 80, 4, 1500, 450},
    {true, 4096, 2, 100, 4, 3000, 800},
}};

struct State {
    int level = 3;
    QualitySettings settings = kLevels[3];
    RenderResolution resolution;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Clamps before indexing, so -3 reads level 0 and 9 reads level 5.
QualitySettings quality_settings_for(int level) { return kLevels[static_cast<std::size_t>(std::clamp(level, 0, kQualityLevels - 1))]; }

int quality_level() { return state().level; }

void set_quality_level(int level) {
    if (level < 0 || level >= kQualityLevels) {
        log_line("render: quality level " + std::to_string(level) + " does not exist (levels are 0 to 5); keeping level " +
                 std::to_string(state().level));
        return;
    }
    state().level = level;
    // Copied together with the level so the two always agree; references from quality_settings()
    // see the new values at once.
    state().settings = kLevels[static_cast<std::size_t>(level)];
}

const QualitySettings& quality_settings() { return state().settings; }

RenderResolution render_resolution() { return state().resolution; }

void set_render_resolution(int width, int height) {
    if (width < 0 || height < 0) {
        log_line("render: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not a size; keeping the current one");
        return;
    }
    state().resolution = {width, height};
}

RenderResolution resolved_render_size(int window_width, int window_height) {
    const RenderResolution r = state().resolution;
    // One zero side is enough to drop both: 1920x0 in a 1280x720 window gives 1280x720. A window
    // reported as 0x0 still yields 1x1.
    if (r.width == 0 || r.height == 0) return {std::max(window_width, 1), std::max(window_height, 1)};
    // The GL back end limits itself further to its maximum texture size.
    return {std::min(r.width, 8192), std::min(r.height, 8192)};
}

}  // namespace dl
