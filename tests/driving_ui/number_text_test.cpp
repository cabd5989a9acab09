// A dashboard number reads as the number formatted, however often it is asked and whatever came
// before it: a cached string is never shown for another number or another pattern.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "driving_ui/NumberText.h"
#include "math/Math.h"

namespace {

TEST(NumberText, ReadsAsTheNumberFormattedEveryTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values{0, 0, 1234.4, 1234.4, 1234.6, -0.0, 0, nan, nan, 7, 7};
    const std::vector<const char*> patterns{"0,000", "$0,000", "000"};
    NumberText text;
    // The same pattern over changing and repeated numbers, then the patterns in turn on one number.
    for (const char* pattern : patterns)
        for (double v : values) EXPECT_EQ(text.Format(v, pattern), dl::format_number(v, pattern)) << v << " as " << pattern;
    for (double v : values)
        for (const char* pattern : patterns)
            EXPECT_EQ(text.Format(v, pattern), dl::format_number(v, pattern)) << v << " as " << pattern;
}

}  // namespace
