/*
 * Turns characters into cached glyph records and atlas pixels, and owns the fonts behind them.
 * FontLibrary finds or creates the atlas for a face, size and outline; the atlas rasterizes a
 * character the first time glyph() is asked for it, packs the fill and an optional outline into
 * its texture and raises the texture version. Atlases refer to faces owned by the library, so both
 * are dropped together when the font generation changes, and atlas pointers fetched before that
 * become invalid.
 */
#include "ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "ui/FontFace.h"
#include "ui/FontFolder.h"

namespace dl {
namespace {

constexpr int kPadding = 1;
constexpr int kMaxAtlasHeight = 4096;

// Coverage grown by `radius` pixels with a soft edge: the outline drawn under the fill.
std::vector<std::uint8_t> dilate(const std::vector<unsigned char>& src, int w, int h, int radius, int& out_w,
                                 int& out_h) {
    out_w = w + 2 * radius;
    out_h = h + 2 * radius;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(out_w) * out_h, 0);
    const float reach = static_cast<float>(radius) + 0.5f;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Full weight up to radius - 0.5, then a fade over one pixel. With radius 2, reach is
            // 2.5: offset (2, 0) gives 0.5, (2, 1) about 0.26, and (2, 2) falls below 0 and is
            // skipped.
            const float weight = std::clamp(reach - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight <= 0) continue;
            for (int y = 0; y < h; ++y) {
                const unsigned char* row = &src[static_cast<std::size_t>(y) * w];
                std::uint8_t* dst = &out[static_cast<std::size_t>(y + radius + dy) * out_w + radius + dx];
                for (int x = 0; x < w; ++x) {
                    const auto v = static_cast<std::uint8_t>(static_cast<float>(row[x]) * weight);
                    // The shifted copies overlap, so the strongest one wins; adding them could
                    // pass 255 and would harden the soft edge.
                    if (v > dst[x]) dst[x] = v;
                }
            }
        }
    }
    return out;
}

}  // namespace

std::uint32_t next_ui_texture_id() {
    static std::uint32_t next = 1;
    return next++;
}

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixel_size, int outline_px)
    : face_(face), pixel_size_(pixel_size), outline_px_(outline_px), scale_(face.scale_for(static_cast<float>(pixel_size))) {
    int a = 0, d = 0, g = 0;
    face.vertical_metrics(a, d, g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    line_gap_ = static_cast<float>(g) * scale_;
    texture_.id = next_ui_texture_id();
    texture_.width = pixel_size > 40 ? 1024 : 512;
    texture_.height = 128;
    texture_.rgba.assign(static_cast<std::size_t>(texture_.width) * texture_.height * 4, 0);
    // The colour channels stay white and coverage lives in alpha alone, which is why blit writes
    // just the fourth byte.
    for (std::size_t i = 0; i < texture_.rgba.size(); i += 4) texture_.rgba[i] = texture_.rgba[i + 1] = texture_.rgba[i + 2] = 255;
    texture_.version = 1;
}

// Packs in shelves: bitmaps go left to right, and a new shelf starts below the tallest bitmap of
// the current one. On false, x and y are left as they were.
bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > texture_.width) return false;
    if (shelf_x_ + w + kPadding > texture_.width) {
        shelf_y_ += shelf_height_ + kPadding;
        shelf_x_ = kPadding;
        shelf_height_ = 0;
    }
    // The height doubles from 128 up to 4096 while the width stays fixed. Rows are stored one
    // after another, so the resize keeps placed pixels at their x and y.
    while (shelf_y_ + h + kPadding > texture_.height) {
        if (texture_.height * 2 > kMaxAtlasHeight) return false;
        const std::size_t old = texture_.rgba.size();
        texture_.height *= 2;
        texture_.rgba.resize(static_cast<std::size_t>(texture_.width) * texture_.height * 4, 0);
        for (std::size_t i = old; i < texture_.rgba.size(); i += 4)
            texture_.rgba[i] = texture_.rgba[i + 1] = texture_.rgba[i + 2] = 255;
    }
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += w + kPadding;
    shelf_height_ = std::max(shelf_height_, h);
    return true;
}

void GlyphAtlas::blit(const std::vector<std::uint8_t>& alpha, int w, int h, int x, int y) {
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            texture_.rgba[(static_cast<std::size_t>(y + row) * texture_.width + x + col) * 4 + 3] =
                alpha[static_cast<std::size_t>(row) * w + col];
    ++texture_.version;
}

const Glyph& GlyphAtlas::glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    int index = face_.glyph_index(codepoint);
    // Index 0 is the font's missing-glyph entry, so an unknown character borrows the question mark
    // but is cached under its own code.
    if (index == 0 && codepoint != U'?') index = face_.glyph_index(U'?');
    g.advance = static_cast<float>(face_.advance(index)) * scale_;
    int w = 0, h = 0;
    const auto coverage = face_.bitmap(index, scale_, w, h, g.x_offset, g.y_offset);
    if (w > 0 && allocate(w, h, g.atlas_x, g.atlas_y)) {
        g.width = w;
        g.height = h;
        blit(std::vector<std::uint8_t>(coverage.begin(), coverage.end()), w, h, g.atlas_x, g.atlas_y);
        if (outline_px_ > 0) {
            int ow = 0, oh = 0;
            const auto grown = dilate(coverage, w, h, outline_px_, ow, oh);
            if (allocate(ow, oh, g.outline_atlas_x, g.outline_atlas_y)) {
                g.outline_width = ow;
                g.outline_height = oh;
                // The grown bitmap is outline_px larger on each side, so its corner moves back by
                // as much: x_offset 3 with a 2 px outline gives 1.
                g.outline_x_offset = g.x_offset - outline_px_;
                g.outline_y_offset = g.y_offset - outline_px_;
                blit(grown, ow, oh, g.outline_atlas_x, g.outline_atlas_y);
            }
        }
    } else if (w > 0) {
        log_once("ui.atlas.full." + std::to_string(pixel_size_),
                 "ui: glyph atlas for " + std::to_string(pixel_size_) + " px text is full; some characters are not drawn");
    }
    // A glyph that found no room is cached too, with its advance and size 0, so the text keeps its
    // spacing and packing is not tried again. References into an unordered_map survive later
    // insertions, so a caller may hold this one while asking for other glyphs.
    return glyphs_.emplace(codepoint, g).first->second;
}

float GlyphAtlas::kerning(char32_t left, char32_t right) const {
    return static_cast<float>(face_.kerning(face_.glyph_index(left), face_.glyph_index(right))) * scale_;
}

// ---- library ----

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

void FontLibrary::clear() {
    atlases_.clear();
    faces_[0].reset();
    faces_[1].reset();
    failed_[0] = failed_[1] = false;
}

const FontFace* FontLibrary::face(bool bold) {
    if (generation_ != font_generation()) {
        clear();
        generation_ = font_generation();
    }
    const int i = bold ? 1 : 0;
    if (faces_[i]) return faces_[i].get();
    // A failure is remembered until the generation changes, so a missing file is neither reopened
    // nor logged again for each text.
    if (failed_[i]) return nullptr;
    const char* file_name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const auto folder = font_folder();
    auto f = std::make_unique<FontFace>();
    std::string error;
    if (folder.empty()) {
        error = "not found (no content/fonts folder above the current directory or the executable)";
    } else if (f->load(folder / file_name, error)) {
        faces_[i] = std::move(f);
        return faces_[i].get();
    }
    failed_[i] = true;
    log_line("ui: font " + (folder.empty() ? std::string(file_name) : (folder / file_name).string()) + " " + error +
             "; texts in it are not drawn");
    return nullptr;
}

GlyphAtlas* FontLibrary::atlas(bool bold, int pixel_size, int outline_px) {
    const FontFace* f = face(bold);
    if (!f) return nullptr;
    pixel_size = std::clamp(pixel_size, 1, 512);
    outline_px = std::clamp(outline_px, 0, 16);
    // After clamping, the outline (at most 16) fits the low 8 bits and the size (at most 512)
    // stays well below the bold bit at 40, so keys cannot collide: regular 22 px with outline 2 is
    // 22 * 256 + 2 = 5634.
    const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 40) | (static_cast<std::uint64_t>(pixel_size) << 8) |
                              static_cast<std::uint64_t>(outline_px);
    auto& slot = atlases_[key];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*f, pixel_size, outline_px);
    return slot.get();
}

}  // namespace dl
