/*
 * Compares a JSON value with text typed by a user, under one of six operators. The type of the
 * actual value picks the rule: numbers and lists of numbers are compared with a small tolerance
 * and may be ordered, while other values can only be equal or unequal. Values that cannot sensibly
 * be compared raise a ConsoleError, which keeps such a mistake apart from a comparison that is
 * merely false.
 */
#include "app/Comparison.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/ObjectFields.h"

namespace dl {
namespace {

// The tolerance is 0.0001 for values up to 1 in size and grows with the larger one beyond that:
// 20000 and 20001 count as equal, since about 2 is allowed there.
bool nearly_equal(double a, double b) {
    return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The inclusive operators share the tolerance of Equal, so 1.00005 <= 1 holds. Less and Greater
// are exact, so 1 < 1.00005 holds although the two also count as equal.
bool holds(double a, CompareOp op, double b) {
    switch (op) {
        case CompareOp::Equal: return nearly_equal(a, b);
        case CompareOp::NotEqual: return !nearly_equal(a, b);
        case CompareOp::Less: return a < b;
        case CompareOp::LessEqual: return a <= b || nearly_equal(a, b);
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterEqual: return a >= b || nearly_equal(a, b);
    }
    return false;
}

bool is_ordering(CompareOp op) { return op != CompareOp::Equal && op != CompareOp::NotEqual; }

// "1, 2.5,3" or a JSON array of numbers.
std::optional<std::vector<double>> numbers_of(const Json& value, std::string_view text) {
    std::vector<double> out;
    if (value.is_array()) {
        for (const auto& e : value) {
            if (!e.is_number()) return std::nullopt;
            out.push_back(e.get<double>());
        }
        return out;
    }
    if (value.is_number()) return std::vector<double>{value.get<double>()};
    // A JSON string is read without its quotes, other text as typed. The copy must outlive the
    // loop, because text and part are views into it.
    const std::string own = value.is_string() ? value.get<std::string>() : std::string(text);
    text = own;
    std::size_t start = 0;
    // The bound includes the end of the text so that an empty last part is visited and refused:
    // "1,2," yields no list. After a proper last number, start is one past the end and the loop
    // stops.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        double d = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), d);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
        out.push_back(d);
        start = end + 1;
    }
    return out;
}

}  // namespace

std::optional<CompareOp> parse_compare_op(std::string_view text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

bool compare_values(const Json& actual, CompareOp op, std::string_view expected_text) {
    const Json expected = parse_console_value(expected_text);
    const std::string quoted = "\"" + std::string(expected_text) + "\"";
    if (actual.is_number()) {
        if (!expected.is_number()) throw ConsoleError("cannot compare the number " + actual.dump() + " with " + quoted);
        return holds(actual.get<double>(), op, expected.get<double>());
    }
    if (actual.is_array()) {
        std::vector<double> a;
        for (const auto& e : actual) {
            if (!e.is_number()) throw ConsoleError("cannot compare " + actual.dump() + " (not all numbers)");
            a.push_back(e.get<double>());
        }
        const auto b = numbers_of(expected, expected_text);
        if (!b || b->size() != a.size())
            throw ConsoleError("cannot compare " + actual.dump() + " with " + quoted + ": expected " +
                               std::to_string(a.size()) + " numbers");
        // Lists differ as soon as one element does, so this negates the whole Equal test. Going
        // element by element would call 1,2 and 1,3 not different, because their first numbers
        // match.
        if (op == CompareOp::NotEqual) return !compare_values(actual, CompareOp::Equal, expected_text);
        // An ordering must hold for every element, so 1,5 is neither < nor >= 2,4.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!holds(a[i], op, (*b)[i])) return false;
        return true;
    }
    // Numbers and lists have returned by now, so an ordering that gets here has nothing to order.
    if (is_ordering(op)) throw ConsoleError("only numbers and vectors can be ordered; got " + actual.dump());
    const bool equal_wanted = op == CompareOp::Equal;
    if (actual.is_boolean()) {
        if (!expected.is_boolean()) throw ConsoleError("cannot compare " + actual.dump() + " with " + quoted + ": expected true or false");
        // Comparing the outcome with equal_wanted flips it for NotEqual.
        return (actual == expected) == equal_wanted;
    }
    if (actual.is_string()) {
        // Text is compared as written, even when it also reads as JSON ("42").
        const std::string e = expected.is_string() ? expected.get<std::string>() : std::string(expected_text);
        return (actual.get<std::string>() == e) == equal_wanted;
    }
    if (actual.is_null()) {
        // Null equals null or an empty string; against anything else it is unequal, without an
        // error.
        const bool empty = expected.is_null() || (expected.is_string() && expected.get<std::string>().empty());
        return empty == equal_wanted;
    }
    // Other JSON values, such as objects, are compared exactly, with no tolerance for numbers
    // inside them.
    return (actual == expected) == equal_wanted;
}

}  // namespace dl
