#pragma once
// A number as a text pattern shows it, formatted again only when the number changed: the
// dashboard writes five of them every frame and most stand still from one frame to the next.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "math/Math.h"

class NumberText {
public:
    const std::string& Format(double value, std::string_view pattern) {
        // Compared bit for bit: -0 and 0, or two NaNs, are not taken for one another.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (!Formatted || bits != Bits || pattern != Pattern) {
            Text = dl::format_number(value, pattern);
            Pattern.assign(pattern);
            Bits = bits;
            Formatted = true;
        }
        return Text;
    }

private:
    std::uint64_t Bits = 0;
    bool Formatted = false;
    std::string Pattern;
    std::string Text;
};
