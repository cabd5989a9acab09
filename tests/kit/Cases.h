#pragma once
// Names for parameterised cases, so a failure reads Table/GripModes.Stiffness/Mode0SlidingAt60
// rather than /0 or a dump of bytes.
//
//   struct GripCase : dl::test::Named { int mode; float mph; };   // GripCase{"Mode0At60", 0, 60}
//   INSTANTIATE_TEST_SUITE_P(Table, GripModes, testing::Values(...), dl::test::case_name);
//
// A case type either derives from Named or has an operator<< of its own; the same text is the
// case's name and what gtest prints for GetParam().
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace dl::test {

struct Named {
    const char* name;
};
inline std::ostream& operator<<(std::ostream& os, const Named& c) { return os << c.name; }

// gtest allows only letters, digits and '_' in a name. A text that is one already stays as it
// is; otherwise its words are run together, each starting with a capital ("on its roof" ->
// OnItsRoof), a decimal point or a break between two numbers becomes '_' ("4.9" -> 4_9), a minus
// sign before a number reads Minus, and a bare number reads Value3 (not like gtest's own /3).
inline std::string name_from_words(std::string_view words) {
    const auto is_name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    bool already_a_name = !words.empty();
    for (char c : words) already_a_name &= is_name_char(c);
    const bool bare_number = words.find_first_of("0123456789") != std::string_view::npos &&
                             words.find_first_not_of("-+.0123456789e") == std::string_view::npos;
    if (bare_number) return "Value" + name_from_words(std::string(words) + " ");
    if (already_a_name) return std::string(words);
    std::string out;
    bool word_start = true;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        const bool next_is_digit = i + 1 < words.size() && digit(words[i + 1]);
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (word_start && !out.empty() && digit(out.back()) && digit(c)) out += '_';
            out += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            word_start = false;
        } else if (c == '-' && next_is_digit && (out.empty() || word_start || !digit(out.back()))) {
            out += "Minus";
            word_start = false;
        } else if (c == '.' && next_is_digit && !out.empty() && digit(out.back())) {
            out += '_';
        } else {
            word_start = true;
        }
    }
    return out.empty() ? "Empty" : out;
}

// The name generator for INSTANTIATE_TEST_SUITE_P: the case as gtest prints it, in words.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        return name_from_words(testing::PrintToString(info.param));
    }
};
inline constexpr CaseName case_name;

}  // namespace dl::test
