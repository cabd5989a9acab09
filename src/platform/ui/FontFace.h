#pragma once
// One TrueType file loaded for stb_truetype.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False with `error` set when the file is missing or not a font.
    bool load(const std::filesystem::path& file, std::string& error);

    // Scale from font units to pixels for an em of `pixels`.
    float scale_for(float pixels) const;
    // Font units.
    void vertical_metrics(int& ascent, int& descent, int& line_gap) const;
    int glyph_index(char32_t codepoint) const;
    int advance(int glyph) const;
    int kerning(int left_glyph, int right_glyph) const;
    // An 8-bit coverage bitmap of the glyph at the scale; empty for blanks.
    std::vector<unsigned char> bitmap(int glyph, float scale, int& width, int& height, int& x_offset,
                                      int& y_offset) const;

private:
    struct Impl;
    std::vector<unsigned char> bytes_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dl
