#pragma once
// A text label in its object's UiRect, in DejaVu Sans (bold on request), with an outline or a
// drop shadow so it reads on sky and asphalt alike. Sizes are in reference units; glyphs are
// baked at the window pixel size, and the layout is redone only when an input changes.
#include <string>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/TextMesh.h"

namespace dl {

class DrawBuilder;
class UiRect;

#define DL_TEXT_FIELDS(FIELD)                                                  \
    FIELD(std::string, text)                                                   \
    FIELD(float, font_size, 24)                                                \
    FIELD(Color, color, Color::white())                                        \
    FIELD(bool, bold, false)                                                   \
    FIELD(TextAlign, alignment, TextAlign::center)                             \
    FIELD(bool, wrap, false)                                                   \
    FIELD(float, line_spacing, 1)                                              \
    FIELD(bool, outline, false)                                                \
    FIELD(Color, outline_color, 0, 0, 0, 0.85f)                                \
    FIELD(float, outline_width, 1.5f)                                          \
    FIELD(bool, shadow, false)                                                 \
    FIELD(Color, shadow_color, 0, 0, 0, 0.6f)                                  \
    FIELD(Vec2, shadow_offset, 2, 2)                                           \
    /* Texts let pointers through to what is under them unless this is set. */ \
    FIELD(bool, raycast_target, false)

class Text final : public Component {
public:
    DL_FIELDS(DL_TEXT_FIELDS)

    // Brings the cached layout up to date for the rect; true when it had to lay out again.
    bool update_layout(const UiRect& rect);
    // Width and height the text covers at its rect's current scale, in reference units; (0, 0)
    // before the rect is laid out. Lets a check see whether a label fits its box.
    Vec2 text_size() const;
    void draw(DrawBuilder& out, const UiRect& rect);
    const TextMesh& mesh() const { return mesh_; }

private:
    TextMesh mesh_;
};

// Draws a laid-out mesh at the rect's top left (snapped to whole pixels when unrotated).
void draw_text_mesh(DrawBuilder& out, const TextMesh& mesh, const UiRect& rect, Vec2 offset_units, Color color,
                    Color outline_color, bool shadow, Color shadow_color, Vec2 shadow_offset);
TextLayoutParams text_params(const UiRect& rect, Vec2 box_units, float font_size, bool bold, TextAlign alignment,
                             bool wrap, float line_spacing, float outline_width);

}  // namespace dl
