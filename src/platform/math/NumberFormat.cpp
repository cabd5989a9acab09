#include <cstdio>
#include <vector>

#include "math/Math.h"

namespace dl {

namespace {

enum class Slot { Literal, IntDigit, Point, FracDigit };

struct Piece {
    Slot slot;
    char ch = 0;
};

struct Pattern {
    std::vector<Piece> pieces;
    int int_digits = 0;
    int frac_digits = 0;
    bool grouped = false;
    int percents = 0;
};

Pattern parse_pattern(std::string_view text) {
    Pattern p;
    bool after_point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '0') {
            p.pieces.push_back({after_point ? Slot::FracDigit : Slot::IntDigit});
            (after_point ? p.frac_digits : p.int_digits)++;
        } else if (c == '.' && !after_point) {
            after_point = true;
            p.pieces.push_back({Slot::Point});
        } else if (c == ',' && !after_point && p.int_digits > 0 && i + 1 < text.size() &&
                   text[i + 1] == '0') {
            // A comma between integer placeholders only switches grouping on.
            p.grouped = true;
        } else {
            if (c == '%') p.percents++;
            p.pieces.push_back({Slot::Literal, c});
        }
    }
    if (p.int_digits == 0 && p.frac_digits == 0 && !after_point) {
        // A pattern without placeholders would drop the number; show it after the text instead.
        p.pieces.push_back({Slot::IntDigit});
        p.int_digits = 1;
    }
    return p;
}

// Digits of |value| rounded half away from zero to `decimals` places, without a point.
std::string rounded_digits(double magnitude, int decimals) {
    const double scaled = std::round(magnitude * std::pow(10.0, decimals));
    if (!std::isfinite(scaled)) return "0";
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    return buf;
}

}  // namespace

std::string format_number(double value, std::string_view pattern) {
    const Pattern p = parse_pattern(pattern);
    if (!std::isfinite(value)) value = 0.0;
    for (int i = 0; i < p.percents; ++i) value *= 100.0;
    if (!std::isfinite(value)) value = 0.0;

    // More decimals than a double holds only add zeros, so the rest are padded.
    const int decimals = p.frac_digits < 20 ? p.frac_digits : 20;
    std::string digits = rounded_digits(std::fabs(value), decimals);
    const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    if (static_cast<int>(digits.size()) < decimals) digits.insert(0, decimals - digits.size(), '0');
    std::string frac = digits.substr(digits.size() - decimals);
    frac.append(p.frac_digits - decimals, '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    whole.erase(0, whole.find_first_not_of('0'));
    if (static_cast<int>(whole.size()) < p.int_digits) whole.insert(0, p.int_digits - whole.size(), '0');

    // Extra integer digits go in front of the first integer placeholder (or the point, when a
    // pattern has no integer placeholders); the rest fill one placeholder each.
    const int extra = static_cast<int>(whole.size()) - p.int_digits;
    std::string out;
    if (negative) out += '-';
    size_t next_whole = 0;
    size_t next_frac = 0;
    bool extras_done = false;
    auto put_whole_digit = [&] {
        out += whole[next_whole++];
        const size_t right = whole.size() - next_whole;
        if (p.grouped && right > 0 && right % 3 == 0) out += ',';
    };
    for (const Piece& piece : p.pieces) {
        switch (piece.slot) {
        case Slot::Literal:
            out += piece.ch;
            break;
        case Slot::IntDigit:
            if (!extras_done) {
                for (int i = 0; i < extra; ++i) put_whole_digit();
                extras_done = true;
            }
            put_whole_digit();
            break;
        case Slot::Point:
            if (!extras_done) {
                for (int i = 0; i < extra; ++i) put_whole_digit();
                extras_done = true;
            }
            if (p.frac_digits > 0) out += '.';
            break;
        case Slot::FracDigit:
            out += frac[next_frac++];
            break;
        }
    }
    return out;
}

}  // namespace dl
