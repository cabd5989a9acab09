/*
 * Checks how the dashboard turns sideways slip into drift points, pays them into the saved balance
 * and shows them. The bare drift_scoring functions come first, then the drift step on a parked
 * car, driven by writing the dashboard's fields and stepping frames, and last a car that really
 * slides with its velocity held. Points grow while the car slides; when the countdown runs out
 * they are paid out and cleared. The parked tests that bank points run one frame first, because a
 * payout builds on the balance the dashboard has already read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Time.h"
#include "dashboard_world.h"

#include "kit/Cases.h"

namespace {

using dash_test::DashWorld;

// ---- the rules on their own ----

struct SlipCase {
    float slip;
    bool slides;
    // GoogleTest prints a parameter through this operator, so a failure names the slip and not the
    // raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& os, const SlipCase& c) {
        return os << "slip " << c.slip;
    }
};

class Slides : public testing::TestWithParam<SlipCase> {};

// The sign of the slip does not matter and the bound is exclusive: 0.25 and -0.25 do not slide,
// 0.2501 and -0.2501 do.
TEST_P(Slides, OnlyAboveAQuarterEitherWay) { EXPECT_EQ(drift_scoring::slides(GetParam().slip), GetParam().slides); }

INSTANTIATE_TEST_SUITE_P(Table, Slides,
                         testing::Values(SlipCase{0, false}, SlipCase{0.25f, false}, SlipCase{-0.25f, false},
                                         SlipCase{0.2501f, true}, SlipCase{-0.2501f, true}, SlipCase{1.2f, true}),
                                         dl::test::case_name);

struct RatingCase {
    float points;
    const char* text;  // nullptr: left unchanged
    friend std::ostream& operator<<(std::ostream& os, const RatingCase& c) {
        return os << c.points << " points";
    }
};

class Rating : public testing::TestWithParam<RatingCase> {};

TEST_P(Rating, BandsWithExclusiveBounds) {
    const char* got = drift_scoring::rating(GetParam().points);
    // A null text stands for a score exactly on a bound, such as 0, 1000 or 50000, which belongs
    // to no band: 999.9 is still in the lowest one and 1000.1 already in the next.
    if (!GetParam().text) {
        EXPECT_EQ(got, nullptr) << GetParam().points;
    } else {
        EXPECT_STREQ(got, GetParam().text) << GetParam().points;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rating,
    testing::Values(RatingCase{0, nullptr}, RatingCase{0.1f, "Normal Drift!"}, RatingCase{999.9f, "Normal Drift!"},
                    RatingCase{1000, nullptr}, RatingCase{1000.1f, "Good Drift!"}, RatingCase{10000, nullptr},
                    RatingCase{15000, "Great Drift!"}, RatingCase{20000, nullptr}, RatingCase{25000, "Super Drift!"},
                    RatingCase{30000, nullptr}, RatingCase{35000, "Amazing Drift!"}, RatingCase{40000, nullptr},
                    RatingCase{45000, "Insane Drift!"}, RatingCase{50000, nullptr}, RatingCase{50001, "Drift King!"},
                    RatingCase{1e9f, "Drift King!"}),
                    dl::test::case_name);

struct PayoutCase {
    long long balance;
    float points;
    int after;
    friend std::ostream& operator<<(std::ostream& os, const PayoutCase& c) {
        return os << c.points << " points on " << c.balance;
    }
};

class Payout : public testing::TestWithParam<PayoutCase> {};

TEST_P(Payout, AddsTheWholeQuarterOfTheWholePoints) {
    EXPECT_EQ(drift_scoring::payout(GetParam().balance, GetParam().points), GetParam().after);
}

// A float holds every whole number only up to 16777216, so the case of 20000001 fails if the sum
// goes through a float. In the last case a payout of 100 would run past INT_MAX, and the balance
// has to stop there.
INSTANTIATE_TEST_SUITE_P(Table, Payout,
                         testing::Values(PayoutCase{571, 3, 571}, PayoutCase{571, 10.9f, 573}, PayoutCase{0, 7.99f, 1},
                                         PayoutCase{100, 999.6f, 349}, PayoutCase{20000001, 400, 20000101},
                                         PayoutCase{INT_MAX - 10, 400, INT_MAX}),
                                         dl::test::case_name);

// ---- the drift step, on a parked car whose wheels touch nothing ----

class Drift : public DashWorld {
protected:
    // Without ground the car has no slide that adds points, so a value a test writes to Kaymaying
    // stays until it is banked.
    Drift() {
        add_car();
        add_dashboard();
    }
    DashboardDisplay& d() { return *dash.display; }
    // The index follows the order in add_dashboard: 0 total, 1 money, 2 points, 3 rating.
    const std::string& text(int i) { return dash.drift[static_cast<std::size_t>(i)]->text; }
    // A drift of `points` whose countdown runs out in the next frame.
    void about_to_bank(float points) {
        d().Kaymaying = points;
        // The countdown loses 2 per second, about 0.033 in a frame of a sixtieth of a second, so
        // 0.01 is used up in one step.
        d().Timering = 0.01f;
    }
};

struct BankCase : dl::test::Named {
    int balance;
    float points;
    int balance_after;
    // Keeps the cents that the balance drops: 3 points add 0.75 here and nothing to balance_after.
    float money_after;
};

class Banking : public Drift, public testing::WithParamInterface<BankCase> {};

TEST_P(Banking, PaysAQuarterIntoTheBalanceAndAddsToTheTotals) {
    const BankCase c = GetParam();
    store.set_int("Cashing", c.balance);
    // Lets the dashboard read the balance just stored, since the payout in the next frame is added
    // to that value.
    frames(1);
    about_to_bank(c.points);
    frames(1);
    EXPECT_EQ(store.get_int("Cashing"), c.balance_after) << c.name;
    // Dollaring is a float and cannot hold 20000101 exactly, so the expected value is rounded in
    // the same way by the cast.
    EXPECT_EQ(d().Dollaring, static_cast<float>(c.balance_after)) << c.name;
    EXPECT_NEAR(d().Moneying, c.money_after, 1e-4f) << c.name;
    EXPECT_NEAR(d().Resulting, c.points, 1e-4f) << c.name;
    // The payout frame also clears the points, winds the countdown back to 5 and hides the panel,
    // all before the next frame.
    EXPECT_EQ(d().Kaymaying, 0) << c.name;
    EXPECT_EQ(d().Timering, 5) << c.name;
    EXPECT_FALSE(dash.panel->active_self()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Banking,
    testing::Values(BankCase{"3 points pay nothing but show 0.75", 571, 3, 571, 0.75f},
                    BankCase{"10.9 points pay 2 and show 2.725", 571, 10.9f, 573, 2.725f},
                    BankCase{"from an empty balance", 0, 1000, 250, 250},
                    BankCase{"a large balance loses no dollar", 20000001, 400, 20000101, 100},
                    BankCase{"the balance stops at the largest saved number", INT_MAX - 10, 400, INT_MAX, 100}),
                    dl::test::case_name);

TEST_F(Drift, PaysOntoTheBalanceLastReadNotAFreshRead) {
    store.set_int("Cashing", 100);
    frames(1);
    store.set_int("Cashing", 5000);  // a change made elsewhere meanwhile
    about_to_bank(40);
    frames(1);
    // 100 + 40 / 4 = 110: the payout is added to the 100 read in the first frame and overwrites
    // the 5000.
    EXPECT_EQ(store.get_int("Cashing"), 110);
    // The next payout builds on the balance read back after this one.
    about_to_bank(8);
    frames(1);
    EXPECT_EQ(store.get_int("Cashing"), 112);
    // The totals add up over both payouts: 40 + 8 points and 10 + 2 dollars.
    EXPECT_NEAR(d().Resulting, 48, 1e-4f);
    EXPECT_NEAR(d().Moneying, 12, 1e-4f);
}

TEST_F(Drift, TextsLagOneFrame) {
    frames(1);
    d().Resulting = 5;
    about_to_bank(40);
    frames(1);  // banked in this frame
    // The texts are written before the points are banked, so this frame still shows the old total
    // of 5 and the running 40. The next one shows 5 + 40 = 45 and 40 / 4 = 10 dollars.
    EXPECT_EQ(text(0), "0,005");
    EXPECT_EQ(text(2), "0,040");
    EXPECT_EQ(text(1), "$0,000");
    frames(1);
    EXPECT_EQ(text(0), "0,045");
    EXPECT_EQ(text(1), "$0,010");
    EXPECT_EQ(text(2), "0,000");
}

struct FormatCase {
    float resulting, moneying, kaymaying;
    const char* total;
    const char* money;
    const char* points;
    friend std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
        return os << "total " << c.total;
    }
};

class DriftTexts : public Drift, public testing::WithParamInterface<FormatCase> {};

TEST_P(DriftTexts, ShowFourDigitsAtLeastGroupedByThrees) {
    const FormatCase c = GetParam();
    frames(1);
    d().Resulting = c.resulting;
    d().Moneying = c.moneying;
    d().Kaymaying = c.kaymaying;
    // A full countdown keeps the values written above from being banked in this frame.
    d().Timering = 5;
    frames(1);
    EXPECT_EQ(text(0), c.total);
    EXPECT_EQ(text(1), c.money);
    EXPECT_EQ(text(2), c.points);
}

// Numbers are rounded, not cut: 999.6 shows as 1,000 and 999.4 as 0,999. Short ones are filled up
// with zeros, so 5 becomes 0,005.
INSTANTIATE_TEST_SUITE_P(Table, DriftTexts,
                         testing::Values(FormatCase{5, 5, 5, "0,005", "$0,005", "0,005"},
                                         FormatCase{999.6f, 999.4f, 0, "1,000", "$0,999", "0,000"},
                                         FormatCase{1234567, 12345, 54321, "1,234,567", "$12,345", "54,321"}),
                                         dl::test::case_name);

TEST_F(Drift, InTheAirNoPointsAccrueAndTheCountdownRuns) {
    frames(1);
    d().Kaymaying = 100;
    d().Timering = 5;
    run_seconds(1);
    EXPECT_EQ(d().Kaymaying, 100);
    // The countdown runs at 2 per second: 5 - 2 * 1 = 3.
    EXPECT_NEAR(d().Timering, 3, 1e-3f);
}

TEST_F(Drift, BanksTwoAndAHalfSecondsAfterTheSlide) {
    frames(1);
    d().Kaymaying = 100;
    d().Timering = 5;
    // After 2.45 s the countdown stands at 5 - 4.9 = 0.1 and nothing is banked yet; the next 0.1 s
    // takes it to -0.1. Stopping on either side of the limit keeps frame rounding from deciding
    // the result.
    run_seconds(2.45f);
    EXPECT_EQ(d().Kaymaying, 100);
    EXPECT_EQ(d().Resulting, 0);
    run_seconds(0.1f);
    EXPECT_EQ(d().Kaymaying, 0);
    EXPECT_EQ(d().Resulting, 100);
}

TEST_F(Drift, NothingIsBankedWithoutPoints) {
    store.set_int("Cashing", 77);
    frames(1);
    // Differs from the 77 already read, so a write made without points would show up as a changed
    // balance.
    store.set_int("Cashing", 90);
    run_seconds(3);
    EXPECT_EQ(store.get_int("Cashing"), 90);
    // With no payout to wind it back to 5, the countdown runs on below zero.
    EXPECT_LT(d().Timering, 0);
}

struct RatingTextCase {
    float points;
    const char* shown;
    friend std::ostream& operator<<(std::ostream& os, const RatingTextCase& c) {
        return os << c.points << " points";
    }
};

class RatingText : public Drift, public testing::WithParamInterface<RatingTextCase> {};

TEST_P(RatingText, IsSetWhileADriftRunsAndKeptOnABound) {
    frames(1);
    // A marker that is no rating, so a text left alone can be told from one written again.
    dash.drift[3]->text = "before";
    d().Kaymaying = GetParam().points;
    d().Timering = 5;
    frames(1);
    EXPECT_EQ(text(3), GetParam().shown);
    EXPECT_TRUE(dash.panel->active_self());
}

INSTANTIATE_TEST_SUITE_P(Table, RatingText,
                         testing::Values(RatingTextCase{500, "Normal Drift!"}, RatingTextCase{1000, "before"},
                                         RatingTextCase{10000, "before"}, RatingTextCase{12000, "Great Drift!"},
                                         RatingTextCase{50000, "before"}, RatingTextCase{60000, "Drift King!"}),
                                         dl::test::case_name);

TEST_F(Drift, PanelShowsOnlyDuringADriftAndPulsesOncePerSecond) {
    frames(1);
    EXPECT_FALSE(dash.panel->active_self());
    d().Kaymaying = 10;
    d().Timering = 5;
    // Both start outside the pulse's range of 1 to 1.1, so the first sample replaces them.
    float lo = 2, hi = 0;
    // Sixty frames make one second: a whole pulse, yet well within the 2.5 s the countdown lasts,
    // so the panel has to stay visible throughout.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_TRUE(dash.panel->active_self());
        // ping_pong goes from 0 to 1 and back while its argument grows by 2, so 2 * now() gives
        // one rise and fall per second.
        const float want = dl::smooth_step(1, 1.1f, dl::ping_pong(2 * now(), 1));
        const dl::Vec3 s = dash.panel->transform().local_scale();
        ASSERT_NEAR(s.x, want, 1e-5f);
        ASSERT_EQ(s.x, s.y);
        ASSERT_EQ(s.x, s.z);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_NEAR(lo, 1, 2e-3f);
    EXPECT_NEAR(hi, 1.1f, 2e-3f);
}

TEST_F(Drift, GripSelectorIsCopiedToTheCarEveryFrame) {
    dash.grip->value = 3;
    frames(1);
    EXPECT_EQ(car.physics->WheelsPhysics, 3);
    // The car's own value does not last: the selector overwrites it in the next frame.
    car.physics->WheelsPhysics = 0;
    dash.grip->value = 5;
    frames(1);
    EXPECT_EQ(car.physics->WheelsPhysics, 5);
}

TEST_F(Drift, SlowMotionButtonTogglesHalfTime) {
    frames(1);
    // A press flips Yavaslasinmi and sets the time scale to match it, 0.5 when on and 1 when off.
    d().Yavasliyormu();
    EXPECT_TRUE(d().Yavaslasinmi);
    EXPECT_EQ(engine.time().time_scale, 0.5f);
    d().Yavasliyormu();
    EXPECT_FALSE(d().Yavaslasinmi);
    EXPECT_EQ(engine.time().time_scale, 1);
}

TEST_F(Drift, SlowMotionControlSetsTheTimeScaleAlone) {
    frames(1);
    d().DursunmuZaman(true);
    EXPECT_EQ(engine.time().time_scale, 0.5f);
    EXPECT_FALSE(d().Yavaslasinmi);
    engine.set_time_scale(0.01f);  // another writer; the last one wins
    // False sets the scale to 1 whatever it was before, here 0.01, and does not restore an earlier
    // value.
    d().DursunmuZaman(false);
    EXPECT_EQ(engine.time().time_scale, 1);
}

// ---- sliding for real: a car on flat ground whose motion is held ----

struct SlideCase : dl::test::Named {
    dl::Vec3 velocity;
    float time_scale;
    // The gain over 60 frames: 300 per second of game time multiplied by time_scale, so 150 at
    // 0.5. A value of 0 also says that the car must not slide.
    float points_per_real_second;
};

class Sliding : public DashWorld, public testing::WithParamInterface<SlideCase> {
protected:
    Sliding() {
        add_car(true);
        add_dashboard();
    }
};

TEST_P(Sliding, ScoresThreeHundredPointsPerSecondOfGameTime) {
    const SlideCase c = GetParam();
    hold->velocity = c.velocity;
    engine.set_time_scale(c.time_scale);
    // Gives the wheels time to settle and build up slip; points gained meanwhile are taken off
    // through `before`.
    frames(10);
    const bool slid = std::fabs(car.wheels[3]->sideways_slip()) > 0.25f;
    // Checks that the car slides, or does not, as the case demands, so that trouble in the physics
    // set-up is not taken for wrong scoring.
    ASSERT_EQ(slid, c.points_per_real_second > 0) << c.name << ": slip " << car.wheels[3]->sideways_slip();
    const float before = dash.display->Kaymaying;
    frames(60);
    EXPECT_NEAR(dash.display->Kaymaying - before, c.points_per_real_second, 0.05f) << c.name;
    if (slid) {
        // A sliding frame sets the countdown to 5, so it is still full after a second of sliding.
        EXPECT_EQ(dash.display->Timering, 5) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Sliding,
                         testing::Values(SlideCase{"sideways", {6, 0, 10}, 1, 300},
                                         SlideCase{"sideways to the left", {-6, 0, 10}, 1, 300},
                                         SlideCase{"slow motion halves it", {6, 0, 10}, 0.5f, 150},
                                         SlideCase{"straight ahead", {0, 0, 10}, 1, 0}),
                                         dl::test::case_name);

TEST_F(DashWorld, APauseShorterThanTheCountdownContinuesTheDrift) {
    add_car(true);
    add_dashboard();
    hold->velocity = dl::Vec3{6, 0, 10};
    run_seconds(1);
    hold->velocity = dl::Vec3{0, 0, 10};
    frames(3);  // the wheel sees the change at the next physics step
    const float first = dash.display->Kaymaying;
    // A full second of sliding is worth 300; the lower bound leaves room for the frames in which
    // the car settles.
    ASSERT_GT(first, 250);
    // Two seconds take 4 off the countdown of 5, so a little under 1 is left and the points stay
    // unbanked.
    run_seconds(2);
    EXPECT_NEAR(dash.display->Kaymaying, first, 1e-3f);
    hold->velocity = dl::Vec3{6, 0, 10};
    run_seconds(1);
    EXPECT_GT(dash.display->Kaymaying, first + 250);
    // Nothing has reached the total, so both slides count as one drift.
    EXPECT_EQ(dash.display->Resulting, 0);
}

TEST_F(DashWorld, AnAirborneCarScoresNothing) {
    add_car(true, {0, 30, 0});
    add_dashboard();
    // The same velocity scores on the ground. Its vertical part of 0 is set again at each physics
    // step, so the fall cannot build up and the car stays far above the road.
    hold->velocity = dl::Vec3{6, 0, 10};
    run_seconds(1);
    EXPECT_FALSE(car.wheels[3]->is_grounded());
    EXPECT_EQ(dash.display->Kaymaying, 0);
}

}  // namespace
