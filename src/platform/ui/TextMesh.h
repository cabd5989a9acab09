#pragma once
// A laid-out text: glyph quads in pixels relative to its box's top left, cached by everything
// the layout depends on, so an unchanged text is never laid out again.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FieldList.h"
#include "math/Math.h"

namespace dl {

class GlyphAtlas;

enum class TextAlign { top_left, top, top_right, left, center, right, bottom_left, bottom, bottom_right };

struct TextLayoutParams {
    int pixel_size = 0;
    bool bold = false;
    TextAlign alignment = TextAlign::top_left;
    int box_width = 0, box_height = 0;  // pixels
    bool wrap = false;
    float line_spacing = 1;
    int outline_px = 0;
    unsigned font_generation = 0;
    bool operator==(const TextLayoutParams&) const = default;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels from the box's top left
    int u0, v0, u1, v1;    // atlas pixels
};

class TextMesh {
public:
    // Lays the text out when it or any parameter changed; true when it did.
    bool update(const std::string& text, const TextLayoutParams& params);

    GlyphAtlas* atlas() const { return atlas_; }
    const std::vector<GlyphQuad>& fill() const { return fill_; }
    const std::vector<GlyphQuad>& outline() const { return outline_; }
    // Width and height the laid-out lines cover, in pixels.
    Vec2 extent() const { return extent_; }
    int layout_count() const { return layouts_; }
    // Layouts done by every text mesh in the run.
    static std::uint64_t total_layouts();

private:
    void lay_out();
    std::string text_;
    TextLayoutParams inputs_;
    bool valid_ = false;
    GlyphAtlas* atlas_ = nullptr;
    std::vector<GlyphQuad> fill_;
    std::vector<GlyphQuad> outline_;
    Vec2 extent_;
    int layouts_ = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decode_utf8(const std::string& text);

}  // namespace dl

DL_ENUM_NAMES(dl::TextAlign, "top_left", "top", "top_right", "left", "center", "right", "bottom_left", "bottom",
              "bottom_right");
