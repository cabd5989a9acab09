#pragma once
// The root of a UI tree. It covers the whole window; its descendants are laid out in reference
// units and drawn in listing order (depth first, parents before children). Several canvases
// draw by ascending sort order (equal orders: the one enabled first draws first).
//
// Scaling: one reference unit is `scale` window pixels.
//   expand (default)  scale = min(w / 1280, h / 720): the whole 1280 x 720 reference area is
//                     always visible; on other aspect ratios the canvas gains room on one axis.
//   match_height      scale = h / 720 (the canvas is always 720 units tall).
//   match_width       scale = w / 1280.
// The canvas is then (w / scale) x (h / scale) reference units.
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "math/Math.h"

namespace dl {

enum class CanvasScaleMode { expand, match_height, match_width };

#define DL_CANVAS_FIELDS(FIELD)                                 \
    FIELD(int, sort_order, 0)                                   \
    FIELD(CanvasScaleMode, scale_mode, CanvasScaleMode::expand) \
    FIELD(Vec2, reference_size, kReferenceSize)

class Canvas final : public Component {
public:
    static constexpr Vec2 kReferenceSize{1280, 720};

    DL_FIELDS(DL_CANVAS_FIELDS)

    float scale_for(Vec2 window_size) const;
    // The canvas size in reference units for a window.
    Vec2 size_for(Vec2 window_size) const { return window_size / scale_for(window_size); }

    ~Canvas() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Every enabled canvas of every live engine, in enable order.
    static const std::vector<Canvas*>& enabled_canvases();
    std::uint64_t enable_serial() const { return serial_; }

    // A canvas that is not drawn still lays out and answers pointers: a drive played again
    // sends its recorded fingers through controls nobody needs to see.
    bool drawn() const { return drawn_; }
    void set_drawn(bool drawn) { drawn_ = drawn; }

private:
    std::uint64_t serial_ = 0;
    bool drawn_ = true;
};

}  // namespace dl

DL_ENUM_NAMES(dl::CanvasScaleMode, "expand", "match_height", "match_width");
