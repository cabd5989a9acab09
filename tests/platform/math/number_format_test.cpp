#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "math/Math.h"

#include "kit/Cases.h"

namespace {

struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
        os << std::setprecision(12) << c.value << " as ";
        for (const char* p = c.expected; *p; ++p) os << (*p == '$' ? " dollar " : *p == '%' ? " percent " : std::string(1, *p));
        return os;
    }
};

class FormatNumber : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, PrintsPattern) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(dl::format_number(c.value, c.pattern), c.expected)
        << "pattern \"" << c.pattern << "\" value " << c.value;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Patterns, FormatNumber, ::testing::Values(
    // Rounding half away from zero to an integer.
    FormatCase{"0", 7.5, "8"},
    FormatCase{"0", 7.49, "7"},
    FormatCase{"0", -2.5, "-3"},
    FormatCase{"0", 1234.5, "1235"},
    // Zero padding; more digits than placeholders extend to the left.
    FormatCase{"00", 5, "05"},
    FormatCase{"00", 0.5, "01"},
    FormatCase{"000", 1234, "1234"},
    FormatCase{"000", 1e9, "1000000000"},
    // Grouping by threes.
    FormatCase{"0,000", 1234567, "1,234,567"},
    FormatCase{"0,000", 12, "0,012"},
    FormatCase{"0,000", 123456, "123,456"},
    FormatCase{"0,000", 999.5, "1,000"},
    FormatCase{"0,000", 1e9, "1,000,000,000"},
    // Literals stay where they are written; the minus goes in front of everything.
    FormatCase{"$0,000", 571, "$0,571"},
    FormatCase{"$0,000", -12, "-$0,012"},
    FormatCase{"0$", 12, "12$"},
    FormatCase{"0,000", -12, "-0,012"},
    // Percent multiplies by 100 and stands where written.
    FormatCase{"%000", 0.5, "%050"},
    FormatCase{"%000", 0.123, "%012"},
    FormatCase{"0%", -0.03, "-3%"},
    // A value that rounds to zero has no minus sign.
    FormatCase{"0", -0.4, "0"},
    FormatCase{"00", -0.0, "00"},
    FormatCase{"0.0", -0.04, "0.0"},
    // Decimal placeholders.
    FormatCase{"0.00", 3.14159, "3.14"},
    FormatCase{"0.0", 0.25, "0.3"},
    FormatCase{"0,000.00", 1234.567, "1,234.57"},
    FormatCase{"0.", 4.6, "5"},
    // Values that are not numbers print as zero with the pattern's padding.
    FormatCase{"0", kNaN, "0"},
    FormatCase{"000", kInf, "000"},
    FormatCase{"$0,000", -kInf, "$0,000"},
    // A pattern without placeholders still shows the number.
    FormatCase{"", 7, "7"},
    FormatCase{"x", -3, "-x3"}),
    dl::test::case_name);

}  // namespace
