/*
 * Reads a whole font file into memory and answers metric, kerning and bitmap queries through
 * stb_truetype. A successful load has to come first, because the other calls read the parsed info,
 * which points into the stored bytes. Metrics and advances come out in font units; the bitmap call
 * instead takes a scale, such as the one scale_for returns.
 */
#include "ui/FontFace.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace dl {

struct FontFace::Impl {
    stbtt_fontinfo info{};
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    // stb_truetype keeps a pointer into this buffer, not a copy, so the bytes must stay unchanged
    // for as long as info is used.
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file becomes offset -1, so stb never reads from a buffer without bytes.
    const int offset = bytes_.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes_.data(), offset)) {
        error = "is not a TrueType font";
        bytes_.clear();
        return false;
    }
    return true;
}

float FontFace::scale_for(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels); }

void FontFace::vertical_metrics(int& ascent, int& descent, int& line_gap) const {
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &line_gap);
}

int FontFace::glyph_index(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

int FontFace::advance(int glyph) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    return adv;
}

int FontFace::kerning(int left_glyph, int right_glyph) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, left_glyph, right_glyph);
}

std::vector<unsigned char> FontFace::bitmap(int glyph, float scale, int& width, int& height, int& x_offset,
                                            int& y_offset) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    x_offset = x0;
    y_offset = y0;
    // A blank such as a space has an empty box; its size is reported as 0 by 0 and its width in
    // text comes from advance() alone.
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return {};
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height);
    stbtt_MakeGlyphBitmap(&impl_->info, out.data(), width, height, width, scale, scale, glyph);
    return out;
}

}  // namespace dl
