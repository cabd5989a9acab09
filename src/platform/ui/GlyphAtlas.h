#pragma once
// TrueType faces rendered with stb_truetype into glyph atlases: one atlas texture per face, pixel
// size and outline width, filled on demand as new characters appear. Glyph pixel positions never
// move once placed (the atlas only grows downward), so cached layouts stay valid as it fills.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/DrawList2D.h"

namespace dl {

class FontFace;

struct Glyph {
    float advance = 0;                       // pixels
    int x_offset = 0, y_offset = 0;          // bitmap top left relative to the pen on the baseline
    int width = 0, height = 0;               // bitmap size (0 for blanks)
    int atlas_x = 0, atlas_y = 0;            // fill bitmap in the atlas
    int outline_x_offset = 0, outline_y_offset = 0, outline_width = 0, outline_height = 0;
    int outline_atlas_x = 0, outline_atlas_y = 0;
};

class GlyphAtlas {
public:
    GlyphAtlas(const FontFace& face, int pixel_size, int outline_px);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative, below the baseline
    float line_gap() const { return line_gap_; }
    int pixel_size() const { return pixel_size_; }
    int outline_px() const { return outline_px_; }
    const Texture2D& texture() const { return texture_; }

private:
    // Finds room for a w x h bitmap; grows the texture when full.
    bool allocate(int w, int h, int& x, int& y);
    void blit(const std::vector<std::uint8_t>& alpha, int w, int h, int x, int y);

    const FontFace& face_;
    int pixel_size_;
    int outline_px_;
    float scale_;
    float ascent_ = 0, descent_ = 0, line_gap_ = 0;
    Texture2D texture_;
    int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// The faces and atlases of the current font folder. Faces: 0 regular, 1 bold.
class FontLibrary {
public:
    static FontLibrary& instance();
    // nullptr when the face cannot be loaded (logged once per folder and face).
    GlyphAtlas* atlas(bool bold, int pixel_size, int outline_px);
    // Drops everything (the folder changed).
    void clear();

private:
    const FontFace* face(bool bold);
    unsigned generation_ = ~0u;
    std::unique_ptr<FontFace> faces_[2];
    bool failed_[2] = {false, false};
    std::unordered_map<std::uint64_t, std::unique_ptr<GlyphAtlas>> atlases_;
};

// Texture ids for the UI's own textures (0 is the renderer's white).
std::uint32_t next_ui_texture_id();

}  // namespace dl
