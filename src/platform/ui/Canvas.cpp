/*
 * Computes a canvas's scale from the window size and keeps the process-wide list of enabled
 * canvases. Enabling appends a canvas with a fresh serial; disabling, destroying and the
 * destructor each remove it, which is harmless when repeated and leaves no dangling pointer in the
 * list.
 */
#include "ui/Canvas.h"

#include <algorithm>

#include "core/Registry.h"

namespace dl {
namespace {

std::vector<Canvas*>& canvas_list() {
    static std::vector<Canvas*> list;
    return list;
}
std::uint64_t g_next_serial = 1;

}  // namespace

float Canvas::scale_for(Vec2 window) const {
    const float rw = reference_size.x > 0 ? reference_size.x : kReferenceSize.x;
    const float rh = reference_size.y > 0 ? reference_size.y : kReferenceSize.y;
    float s = 1;
    switch (scale_mode) {
        // The smaller ratio wins: a 1600 x 720 window against 1280 x 720 gives min(1.25, 1) = 1,
        // so the canvas is 1600 x 720 units.
        case CanvasScaleMode::expand: s = std::min(window.x / rw, window.y / rh); break;
        case CanvasScaleMode::match_height: s = window.y / rh; break;
        case CanvasScaleMode::match_width: s = window.x / rw; break;
    }
    // The floor keeps size_for() from dividing by zero when a window has no width or height.
    return s > 1e-4f ? s : 1e-4f;
}

Canvas::~Canvas() { std::erase(canvas_list(), this); }

void Canvas::on_enable() {
    auto& list = canvas_list();
    // A repeated enable keeps the canvas's place and serial; enabling after a disable moves it to
    // the end.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        serial_ = g_next_serial++;
        list.push_back(this);
    }
}

void Canvas::on_disable() { std::erase(canvas_list(), this); }
void Canvas::on_destroy() { std::erase(canvas_list(), this); }

const std::vector<Canvas*>& Canvas::enabled_canvases() { return canvas_list(); }

}  // namespace dl

DL_COMPONENT_AS(dl::Canvas, Canvas) {
    DL_REGISTER_FIELDS(DL_CANVAS_FIELDS);
}
