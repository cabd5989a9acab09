/*
 * Turns a string into positioned glyph quads. A call to update compares the text and parameters
 * with those of the last layout, and only a difference reaches lay_out. That pass decodes the
 * UTF-8, breaks the code points into lines, aligns the block in its box and appends quads to the
 * fill and outline lists. Advances, kerning and atlas positions come from the atlas for the
 * requested weight, pixel size and outline, and y grows downward from the top of the box.
 */
#include "ui/TextMesh.h"

#include <cmath>

#include "ui/FontFolder.h"
#include "ui/GlyphAtlas.h"

namespace dl {
namespace {

std::uint64_t g_total_layouts = 0;

// The space or newline a line breaks at lies in neither neighbour's range, so it gets no quad.
struct Line {
    std::size_t begin, end;  // code point range, end exclusive
    float width;
};

}  // namespace

std::uint64_t TextMesh::total_layouts() { return g_total_layouts; }

std::u32string decode_utf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        // The lead byte's top bits give the number of continuation bytes, each adding six bits.
        // For C3 A9, 0xC3 >> 5 is 6, so one byte follows and cp starts at 3; (3 << 6) | 0x29 is
        // 233, U+00E9.
        if ((c >> 5) == 6) extra = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) extra = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) extra = 3, cp = c & 0x07;
        bool ok = extra > 0 && i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is given up, and decoding resumes at the next one. Text ending in a
        // cut-off E2 82 therefore yields two U+FFFD.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool TextMesh::update(const std::string& text, const TextLayoutParams& params) {
    // valid_ forces the first layout even when the text is empty and the parameters equal the
    // defaults.
    if (valid_ && params == inputs_ && text == text_) return false;
    inputs_ = params;
    text_ = text;
    valid_ = true;
    lay_out();
    return true;
}

void TextMesh::lay_out() {
    ++layouts_;
    ++g_total_layouts;
    fill_.clear();
    outline_.clear();
    extent_ = {};
    // Empty text or a size of zero or less leaves a null atlas, no quads and a zero extent.
    atlas_ = text_.empty() || inputs_.pixel_size <= 0
                 ? nullptr
                 : FontLibrary::instance().atlas(inputs_.bold, inputs_.pixel_size, inputs_.outline_px);
    if (!atlas_) return;
    GlyphAtlas& atlas = *atlas_;
    const std::u32string text = decode_utf8(text_);

    // Kerning towards the next code point counts in this one's advance. Line breaking and glyph
    // placing share this sum, so measured and drawn widths agree.
    auto advance_of = [&](std::size_t i) {
        float a = atlas.glyph(text[i]).advance;
        if (i + 1 < text.size() && text[i + 1] != U'\n') a += atlas.kerning(text[i], text[i + 1]);
        return a;
    };

    // Break into lines at newlines and, when wrapping, at the last space that fits.
    std::vector<Line> lines;
    const float max_width = static_cast<float>(inputs_.box_width);
    std::size_t start = 0;
    // The <= lets a text ending in a newline produce its last, empty line: "a\n" gives the ranges
    // 0-1 and 2-2.
    while (start <= text.size()) {
        float width = 0, width_at_space = 0;
        std::size_t i = start, last_space = std::u32string::npos;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            const float a = advance_of(i);
            // A space never causes a break itself, so it may hang past the edge. A word with no
            // space before it on its line runs on beyond the box.
            if (inputs_.wrap && text[i] != U' ' && width + a > max_width && i > start && last_space != std::u32string::npos) break;
            if (text[i] == U' ') {
                last_space = i;
                width_at_space = width;
            }
            width += a;
        }
        if (i < text.size() && text[i] != U'\n') {  // wrapped
            // The line's width stops short of the space, which would otherwise shift centred and
            // right-aligned lines.
            lines.push_back({start, last_space, width_at_space});
            start = last_space + 1;
            continue;
        }
        lines.push_back({start, i, width});
        if (i >= text.size()) break;
        start = i + 1;
    }

    const float line_height = (atlas.ascent() - atlas.descent() + atlas.line_gap()) * inputs_.line_spacing;
    // Line spacing and gap count only between lines: three lines take two line heights plus one
    // ascent-to-descent span.
    const float total_height = line_height * static_cast<float>(lines.size() - 1) + atlas.ascent() - atlas.descent();
    // Relies on TextAlign listing its values row by row: right is 5, so column 2 and row 1.
    const int column = static_cast<int>(inputs_.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(inputs_.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const float box_h = static_cast<float>(inputs_.box_height);
    const float top = row == 0 ? 0 : row == 1 ? (box_h - total_height) * 0.5f : box_h - total_height;

    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        const float left = column == 0 ? 0 : column == 1 ? (max_width - line.width) * 0.5f : max_width - line.width;
        float pen = std::round(left);
        const float baseline = std::round(top + atlas.ascent() + line_height * static_cast<float>(li));
        // The pen keeps its fraction and each glyph is rounded on its own, so rounding errors do
        // not add up along the line.
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = atlas.glyph(text[i]);
            const float x = std::round(pen);
            if (g.width > 0) {
                fill_.push_back({x + g.x_offset, baseline + g.y_offset, x + g.x_offset + g.width,
                                 baseline + g.y_offset + g.height, g.atlas_x, g.atlas_y, g.atlas_x + g.width,
                                 g.atlas_y + g.height});
            }
            if (g.outline_width > 0) {
                outline_.push_back({x + g.outline_x_offset, baseline + g.outline_y_offset,
                                    x + g.outline_x_offset + g.outline_width, baseline + g.outline_y_offset + g.outline_height,
                                    g.outline_atlas_x, g.outline_atlas_y, g.outline_atlas_x + g.outline_width,
                                    g.outline_atlas_y + g.outline_height});
            }
            pen += advance_of(i);
        }
    }
    extent_ = {widest, total_height};
}

}  // namespace dl
