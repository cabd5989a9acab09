/*
 * Checks the tyre curve that turns a slip into a force, using plain numbers with no scene or
 * physics step. The five initialiser values are the extremum's slip and value, the asymptote's
 * slip and value, then the stiffness, which multiplies both values. The cases go from the curve's
 * shape, through an asymptote placed before the extremum and bad input, to reading it from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/FrictionCurve.h"

namespace dl {
namespace {

using Json = nlohmann::json;

TEST(FrictionCurve, AllZerosGivesNoForce) {
    const FrictionCurve zero{0, 0, 0, 0, 0};
    // Both slips are 0 here, so dividing by them unguarded would give 0/0; the exact comparison
    // fails on NaN.
    for (float s : {0.0f, 0.1f, 1.0f, 10.0f}) EXPECT_EQ(zero.evaluate(s), 0);
    EXPECT_EQ(zero.peak(), 0);
}

TEST(FrictionCurve, PassesThroughItsPointsFlatAtTheEndsScaledByStiffness) {
    const FrictionCurve c{0.4f, 1, 0.8f, 0.5f, 2};
    EXPECT_EQ(c.evaluate(0), 0);
    // The extremum value 1 times stiffness 2; at slip 0.8 the asymptote gives 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(c.evaluate(0.4f), 2);
    EXPECT_FLOAT_EQ(c.evaluate(0.8f), 1);
    EXPECT_FLOAT_EQ(c.evaluate(5), 1);
    EXPECT_FLOAT_EQ(c.evaluate(-0.4f), 2);   // the sign of the slip does not matter
    EXPECT_FLOAT_EQ(c.slope(0.4f), 0);
    EXPECT_FLOAT_EQ(c.slope(0.8f), 0);
    EXPECT_FLOAT_EQ(c.peak(), 2);
    EXPECT_GT(c.evaluate(0.6f), 1);
    EXPECT_LT(c.evaluate(0.6f), 2);
}

TEST(FrictionCurve, FirstPieceLeavesAtThreeTimesTheChordAndNeverOvershoots) {
    for (const FrictionCurve& c : {FrictionCurve{0.2f, 1, 0.5f, 0.75f, 1}, FrictionCurve{1.1f, 3, 1, 2, 4},
                                   FrictionCurve{1.3f, 2.5f, 1, 2, 1}}) {
        // The chord runs from the origin to the peak: for the first curve 1 * 1 / 0.2 = 5, times
        // the factor.
        EXPECT_NEAR(c.slope(0), FrictionCurve::kInitialSlopeFactor * c.extremum_value * c.stiffness / c.extremum_slip, 1e-3f);
        float last = 0;
        for (int i = 1; i <= 100; ++i) {
            const float v = c.evaluate(c.extremum_slip * static_cast<float>(i) / 100);
            // The small margins here and below absorb float rounding where the curve flattens near
            // its peak.
            EXPECT_GE(v, last - 1e-6f);
            EXPECT_LE(v, c.extremum_value * c.stiffness + 1e-5f);
            last = v;
        }
    }
}

// The car controller's curves put the asymptote before the extremum: past the peak the curve
// falls to the asymptote value over the tail span and stays there, so a sliding tyre keeps the
// asymptote's share of its grip.
TEST(FrictionCurve, AnAsymptoteBeforeTheExtremumIsReachedOverTheTailSpan) {
    const FrictionCurve c{1.1f, 3, 1, 2, 4};
    EXPECT_FLOAT_EQ(c.evaluate(1.1f), 12);
    EXPECT_FLOAT_EQ(c.tail_end(), 1.1f * FrictionCurve::kTailSpan);
    // Halfway between the peak's slip and the tail's end, so the force must lie strictly between 3
    // * 4 = 12 and 2 * 4 = 8.
    const float middle = c.evaluate(1.1f * (1 + FrictionCurve::kTailSpan) / 2);
    EXPECT_LT(middle, 12);
    EXPECT_GT(middle, 8);
    EXPECT_FLOAT_EQ(c.evaluate(c.tail_end()), 8);
    EXPECT_FLOAT_EQ(c.evaluate(5), 8);
    EXPECT_FLOAT_EQ(c.peak(), 12);
    EXPECT_LT(c.slope(1.5f), 0);
    // An asymptote above the extremum (grip mode 2's curve) is the peak.
    EXPECT_FLOAT_EQ(FrictionCurve({0.35f, 1, 0.5f, 2, 4}).peak(), 8);
}

TEST(FrictionCurve, BadNumbersGiveNoForceRatherThanNaN) {
    const float nan = std::nanf("");
    EXPECT_EQ(FrictionCurve({0.4f, nan, 0.8f, 0.5f, 1}).evaluate(0.2f), 0);
    EXPECT_EQ(FrictionCurve({0.4f, 1, 0.8f, 0.5f, 1}).evaluate(nan), 0);
    // A negative extremum slip still yields the peak force, 1 * 1, not the asymptote's 0.5.
    EXPECT_FLOAT_EQ(FrictionCurve({-1, 1, 0.8f, 0.5f, 1}).evaluate(0.3f), 1);
}

TEST(FrictionCurve, ReadsContentAsAnObjectOrFiveNumbers) {
    FrictionCurve c;
    FieldTraits<FrictionCurve>::from_json(Json::array({1.1, 3, 1, 2, 4}), c, RefResolver::none());
    EXPECT_EQ(c, (FrictionCurve{1.1f, 3, 1, 2, 4}));
    // A round trip with different numbers, so values left over from the first read would fail the
    // comparison.
    FieldTraits<FrictionCurve>::from_json(FieldTraits<FrictionCurve>::to_json({0.2f, 1, 0.5f, 0.75f, 1}), c, RefResolver::none());
    EXPECT_EQ(c, (FrictionCurve{0.2f, 1, 0.5f, 0.75f, 1}));
    EXPECT_THROW(FieldTraits<FrictionCurve>::from_json(Json::array({1, 2}), c, RefResolver::none()), ValueError);
    EXPECT_THROW(FieldTraits<FrictionCurve>::from_json(Json("x"), c, RefResolver::none()), ValueError);
    SuspensionSpring spring;
    // A misspelt key must throw, not be skipped with the spring silently left unchanged.
    EXPECT_THROW(FieldTraits<SuspensionSpring>::from_json(Json{{"sprin", 1}}, spring, RefResolver::none()), ValueError);
}

}  // namespace
}  // namespace dl
