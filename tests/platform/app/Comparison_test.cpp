/*
 * Checks how a JSON value is compared with text as a script would write it. An operator is first
 * parsed from its spelling, then applied to the two sides, and the result is true, false or a
 * ConsoleError when the two cannot be compared. Two tables hold the cases, one for comparisons
 * with an answer and one for those that throw. Their rows are printed in words, because symbols
 * cannot appear in test names.
 */
#include <gtest/gtest.h>

#include "app/Comparison.h"
#include "app/ObjectFields.h"

#include "kit/Cases.h"

namespace dl {
namespace {

// Case names in words: brackets and quotes are what tell some cases apart.
std::string words(std::string_view text) {
    std::string out;
    bool in_quotes = false;
    for (char c : text) {
        // Quotes come in pairs, so the flag flips at each one: the opening quote becomes the word
        // and the closing one a space. "Bos" in quotes gives " quoted Bos ", and [1, 2, 3] gives "
        // list 1, 2, 3]".
        if (c == '"') out += (in_quotes = !in_quotes) ? " quoted " : " ";
        else if (c == '[') out += " list ";
        else out += c;
    }
    return out;
}

const char* operator_word(std::string_view op) {
    if (op == "==") return "equals";
    if (op == "!=") return "differs from";
    if (op == "<") return "below";
    if (op == "<=") return "at most";
    if (op == ">") return "above";
    return "at least";
}

struct CompareCase {
    const char* actual;  // JSON
    const char* op;
    const char* expected;  // as written in a script
    bool holds;
    friend std::ostream& operator<<(std::ostream& os, const CompareCase& c) {
        return os << words(c.actual) << " " << operator_word(c.op) << " " << words(c.expected);
    }
};

class Comparisons : public testing::TestWithParam<CompareCase> {};

TEST_P(Comparisons, HoldOrNot) {
    const auto& c = GetParam();
    const auto op = parse_compare_op(c.op);
    // This has to be an ASSERT, because the next statement dereferences the parsed operator.
    ASSERT_TRUE(op) << c.op;
    EXPECT_EQ(compare_values(Json::parse(c.actual), *op, c.expected), c.holds)
        << c.actual << " " << c.op << " " << c.expected;
}

// Equality has a tolerance that grows with the size of the numbers: 3 equals 3.00001 but not 3.01,
// while 1000000 equals 1000000.5. The tolerance also applies to <= and >=, so 3.00001 is at most
// 3. Vectors are ordered component by component and all three must hold: [1, 2, 3] is below 2,3,4
// but not below 2,3,3, as 3 is not below 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Comparisons,
    testing::Values(
        CompareCase{"3", "==", "3", true}, CompareCase{"3", "==", "3.00001", true},
        CompareCase{"3", "==", "3.01", false}, CompareCase{"3", "!=", "3.01", true},
        CompareCase{"3", "!=", "3", false}, CompareCase{"1000000", "==", "1000000.5", true},
        CompareCase{"0.1", "==", "0.10000000149011612", true}, CompareCase{"2", "<", "3", true},
        CompareCase{"3", "<", "3", false}, CompareCase{"3", "<=", "3", true}, CompareCase{"3.00001", "<=", "3", true},
        CompareCase{"4", ">", "3", true}, CompareCase{"3", ">", "3", false}, CompareCase{"2.99999", ">=", "3", true},
        CompareCase{"2", ">=", "3", false}, CompareCase{"-1", "<", "0", true},
        CompareCase{"[1, 2, 3]", "==", "1,2,3", true}, CompareCase{"[1, 2, 3]", "==", "1, 2, 3.00001", true},
        CompareCase{"[1, 2, 3]", "==", "[1, 2, 3]", true}, CompareCase{"[1, 2, 3]", "==", "\"1,2,3\"", true},
        CompareCase{"[1, 2, 3]", "==", "1,2,4", false}, CompareCase{"[1, 2, 3]", "!=", "1,2,4", true},
        CompareCase{"[1, 2, 3]", "!=", "1,2,3", false}, CompareCase{"[1, 2, 3]", "<", "2,3,4", true},
        CompareCase{"[1, 2, 3]", "<", "2,3,3", false}, CompareCase{"[1, 2, 3]", ">=", "1,2,3", true},
        CompareCase{"\"Bos\"", "==", "Bos", true}, CompareCase{"\"Bos\"", "==", "\"Bos\"", true},
        CompareCase{"\"Bos\"", "!=", "Start", true}, CompareCase{"\"42\"", "==", "42", true},
        CompareCase{"\"a b\"", "==", "a b", true}, CompareCase{"true", "==", "true", true},
        CompareCase{"true", "==", "false", false}, CompareCase{"false", "!=", "true", true},
        CompareCase{"null", "==", "null", true}, CompareCase{"null", "==", "\"\"", true},
        CompareCase{"null", "!=", "/Car", true}),
        dl::test::case_name);

struct BadCompare {
    const char* actual;
    const char* op;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& os, const BadCompare& c) {
        return os << words(c.actual) << " " << operator_word(c.op) << " " << words(c.expected);
    }
};

class BadComparisons : public testing::TestWithParam<BadCompare> {};

TEST_P(BadComparisons, ThrowNamingWhyNot) {
    const auto& c = GetParam();
    // Rows need an operator that parses, since the result is dereferenced without a check; the
    // exception must come from the comparison itself.
    EXPECT_THROW(compare_values(Json::parse(c.actual), *parse_compare_op(c.op), c.expected), ConsoleError);
}

// A mismatch of kinds throws instead of counting as unequal, so a mistyped script value cannot
// make a != check pass. Strings and booleans have no order, a vector needs three numbers, and true
// is not the same as 1.
INSTANTIATE_TEST_SUITE_P(Table, BadComparisons,
                         testing::Values(BadCompare{"3", "==", "three"}, BadCompare{"3", "<", "true"},
                                         BadCompare{"[1, 2, 3]", "==", "1,2"}, BadCompare{"[1, 2, 3]", "==", "a,b,c"},
                                         BadCompare{"\"Bos\"", "<", "Start"}, BadCompare{"true", ">", "false"},
                                         BadCompare{"true", "==", "1"}, BadCompare{"[\"a\"]", "==", "a"}),
                                         dl::test::case_name);

TEST(Comparisons, KnowExactlyTheSixOperators) {
    for (const char* op : {"==", "!=", "<", "<=", ">", ">="}) EXPECT_TRUE(parse_compare_op(op)) << op;
    for (const char* op : {"=", "===", "<>", "=>", "", "lt"}) EXPECT_FALSE(parse_compare_op(op)) << op;
}

}  // namespace
}  // namespace dl
