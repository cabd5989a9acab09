/*
 * Blends colours channel by channel and reads them from hex text into floats from 0 to 1.
 */
#include "math/Math.h"

namespace dl {

Color lerp(Color a, Color b, float t) {
    // clamp01 turns NaN into 0, so a bad t yields a for finite colours.
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parse_hex_color(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three pairs and leave alpha at 1; nine give four.
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = hex_digit(text[1 + i * 2]);
        const int lo = hex_digit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // The pair "80" gives 8 * 16 + 0 = 128, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // `out` is only written once the whole text is known to be valid.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace dl
