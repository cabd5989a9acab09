/*
 * Checks hex colour parsing and colour interpolation. Parsing is all or nothing: it returns true
 * and fills the output, or returns false and leaves it as it was. Interpolation limits t to 0..1.
 */
#include <gtest/gtest.h>

#include "math/Math.h"

namespace {

using dl::Color;

TEST(ParseHexColor, AcceptsSixAndEightDigits) {
    // Six digits imply an alpha of 1; with eight, the last pair is the alpha, so 80 gives 128 /
    // 255.
    struct Case { const char* text; Color expected; } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {"#000000FF", {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Color out;
        ASSERT_TRUE(dl::parse_hex_color(c.text, out)) << c.text;
        EXPECT_FLOAT_EQ(out.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(out.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(out.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(out.a, c.expected.a) << c.text;
    }
}

TEST(ParseHexColor, RejectsOtherTextAndLeavesOutputAlone) {
    for (const char* text : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000F", "#FF0000FFF",
                             " #FF0000", "#12 456"}) {
        // Four different starting values make a write to any one channel visible.
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(dl::parse_hex_color(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, (Color{0.1f, 0.2f, 0.3f, 0.4f})) << '"' << text << '"';
    }
    Color out{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(dl::parse_hex_color("#12345Z78", out));  // bad digit after good ones
    EXPECT_EQ(out, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(ColorLerp, ClampsT) {
    const Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
    // Halfway, green is 0.5 * 0.5 = 0.25.
    EXPECT_EQ(dl::lerp(a, b, 0.5f), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    EXPECT_EQ(dl::lerp(a, b, 2.0f), b);
    EXPECT_EQ(dl::lerp(a, b, -1.0f), a);
}

}  // namespace
