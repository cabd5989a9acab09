/*
 * Registers three integer properties whose getters and setters go straight to global quality and
 * resolution functions, ignoring the component they are called on.
 */
#include "render/GraphicsSettings.h"

#include "core/Registry.h"
#include "render/Quality.h"

DL_COMPONENT_AS(dl::GraphicsSettings, GraphicsSettings) {
    using dl::GraphicsSettings;
    t.property<int>("quality_level", [](const GraphicsSettings&) { return dl::quality_level(); },
                    [](GraphicsSettings&, int level) { dl::set_quality_level(level); });
    // Width and height are set as a pair, so each setter passes the other's current value along:
    // at 1280x720, writing width 1920 requests 1920x720.
    t.property<int>("render_width", [](const GraphicsSettings&) { return dl::render_resolution().width; },
                    [](GraphicsSettings&, int w) { dl::set_render_resolution(w, dl::render_resolution().height); });
    t.property<int>("render_height", [](const GraphicsSettings&) { return dl::render_resolution().height; },
                    [](GraphicsSettings&, int h) { dl::set_render_resolution(dl::render_resolution().width, h); });
}
