/*
 * Keeps three fixed colour columns and hands out pointers into them. The columns are constants, so
 * a returned pointer stays valid for the whole run.
 */
#include "garage/ModificationPalette.h"

#include <array>

#include "garage/ModificationCategories.h"

namespace {

constexpr dl::Color kAmber{0.4577079f, 0.2922214f, 0, 1};
constexpr dl::Color kGrey{0.5073529f, 0.5073529f, 0.5073529f, 1};
constexpr dl::Color kClearGrey{0.5073529f, 0.5073529f, 0.5073529f, 0};
constexpr dl::Color kDarkBlue{0, 0, 0.2270291f, 1};
constexpr dl::Color kDarkRed{0.2636397f, 0, 0, 1};
constexpr dl::Color kDarkGreen{0, 0.1794233f, 0, 1};
constexpr dl::Color kDarkPurple{0.2233615f, 0, 0.1574556f, 1};
constexpr dl::Color kBlack{0, 0, 0, 1};

using Column = std::array<dl::Color, kModificationVariants>;
constexpr Column kPaint{kAmber, kDarkBlue, kDarkRed, kDarkGreen, kDarkPurple, kBlack, kGrey};
constexpr Column kNeon{kClearGrey, kDarkBlue, kDarkRed, kDarkGreen, kDarkPurple, kBlack, kAmber};
constexpr Column kGlass{kGrey, kDarkBlue, kDarkRed, kDarkGreen, kDarkPurple, kBlack, kAmber};

}  // namespace

const dl::Color* PaletteColor(PaletteColumn column, int variant) {
    if (variant < 0 || variant >= kModificationVariants) return nullptr;
    // Any column other than Paint and Neon falls through to glass. The last entry differs by
    // column: variant 6 is grey for Paint but amber for Neon and Glass.
    const Column& c = column == PaletteColumn::Paint ? kPaint : column == PaletteColumn::Neon ? kNeon : kGlass;
    return &c[static_cast<std::size_t>(variant)];
}
