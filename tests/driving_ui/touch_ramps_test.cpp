/*
 * Checks how the phone's touch flags become throttle and steering values. Tests set flags and
 * starting values on the shared phone, run frames and compare Vertical (gas and reverse) and
 * Horizontal (left and right) with the expected ramp. Further tests call the flag handlers by name
 * through the registry, check the registered fields, and finally run the whole path from a key
 * through an on-screen button and its handler to the ramp.
 */
#include <gtest/gtest.h>

#include "TouchWorld.h"

#include "kit/Cases.h"

namespace {

// The name from the base comes first in each brace list, then the four flags, the starting values,
// the run and the expected end. Unlisted members would silently become zero, so keep rows and
// fields in the same order.
struct RampCase : dl::test::Named {
    bool gas, back, left, right;
    float vertical, horizontal;  // at the start
    int frames;                  // of 1/60 s
    float time_scale;
    float vertical_after, horizontal_after;
};

class TouchRamps : public TouchWorld, public testing::WithParamInterface<RampCase> {};

// At 3 per second a frame of 1/60 s moves a value by 0.05, so 10 frames of gas from 0 give 0.5.
// The small tolerance absorbs the rounding that adds up over the frames.
TEST_P(TouchRamps, MoveAtThreePerSecondOfGameTime) {
    const RampCase c = GetParam();
    phone->Gas = c.gas;
    phone->Back = c.back;
    phone->Left = c.left;
    phone->Right = c.right;
    phone->Vertical = c.vertical;
    phone->Horizontal = c.horizontal;
    // The ramp uses scaled time: 60 frames at 0.01 are 0.01 s of game time, which gives 0.03.
    engine.set_time_scale(c.time_scale);
    frames(c.frames);
    EXPECT_NEAR(phone->Vertical, c.vertical_after, 1e-4f) << c.name;
    EXPECT_NEAR(phone->Horizontal, c.horizontal_after, 1e-4f) << c.name;
}

// Run lengths are chosen to pass the goal. Gas for 40 frames would reach 2 without the limit at 1,
// and a release from 0.5 needs 10 frames, so 12 would show an overshoot. Rows starting on the
// opposite side run one frame: the value must jump to 0 instead of creeping from -1 to -0.95.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchRamps,
    testing::Values(
        RampCase{"gas rises", true, false, false, false, 0, 0, 10, 1, 0.5f, 0},
        RampCase{"gas reaches 1 in a third of a second and stays", true, false, false, false, 0, 0, 40, 1, 1, 0},
        RampCase{"gas wins over reverse", true, true, false, false, 0, 0, 30, 1, 1, 0},
        RampCase{"reverse falls to -1", false, true, false, false, 0, 0, 30, 1, -1, 0},
        RampCase{"gas from full reverse gives 0 at once", true, false, false, false, -1, 0, 1, 1, 0, 0},
        RampCase{"reverse from forward gives 0 at once", false, true, false, false, 0.5f, 0, 1, 1, 0, 0},
        RampCase{"released throttle settles without overshoot", false, false, false, false, 0.5f, 0, 12, 1, 0, 0},
        RampCase{"released reverse settles without overshoot", false, false, false, false, -0.5f, 0, 12, 1, 0, 0},
        RampCase{"released throttle halfway back", false, false, false, false, 0.5f, 0, 5, 1, 0.25f, 0},
        RampCase{"left falls", false, false, true, false, 0, 0, 10, 1, 0, -0.5f},
        RampCase{"left wins over right", false, false, true, true, 0, 0, 30, 1, 0, -1},
        RampCase{"right rises to 1", false, false, false, true, 0, 0, 30, 1, 0, 1},
        RampCase{"left from full right gives 0 at once", false, false, true, false, 0, 1, 1, 1, 0, 0},
        RampCase{"released steering settles without overshoot", false, false, false, false, 0, -0.5f, 12, 1, 0, 0},
        RampCase{"both ramps run together", true, false, false, true, 0, 0, 5, 1, 0.25f, 0.25f},
        RampCase{"slowed time slows the ramp", true, false, false, false, 0, 0, 60, 0.01f, 0.03f, 0},
        RampCase{"slowed time slows the return", false, false, false, false, 0.5f, 0, 60, 0.1f, 0.2f, 0}),
        dl::test::case_name);

// Compares exactly, unlike the table: steps of 0.05 leave rounding remainders, and a return to
// rest must end on a true 0 rather than hover around it. From 0.5 the return takes 10 frames, so
// the other 20 check that it stays there.
TEST_F(TouchWorld, AThrottleAtRestStaysExactlyZero) {
    frames(30);
    EXPECT_EQ(phone->Vertical, 0.0f);
    EXPECT_EQ(phone->Horizontal, 0.0f);
    phone->Vertical = 0.5f;
    frames(30);
    EXPECT_EQ(phone->Vertical, 0.0f);
}

// The first frame is spent on the jump from -1 to 0; the next 20 add 0.05 each and reach 1.
TEST_F(TouchWorld, FullReverseToFullGasTakesOneFrameAndAThirdOfASecond) {
    phone->Vertical = -1;
    phone->GasTrue();
    frames(1);
    EXPECT_EQ(phone->Vertical, 0.0f);
    frames(20);
    EXPECT_NEAR(phone->Vertical, 1.0f, 1e-5f);
}

// The handlers each set one flag and nothing else.
struct HandlerCase {
    const char* on;
    const char* off;
    // A pointer to member, so one test body can check whichever flag the row names.
    bool AndroidPhone::*flag;
    // Lets a failing case print its handler name instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const HandlerCase& c) {
        return os << c.on;
    }
};

class TouchHandlers : public TouchWorld, public testing::WithParamInterface<HandlerCase> {};

TEST_P(TouchHandlers, SetAndClearTheirOwnFlagThroughTheRegistry) {
    const HandlerCase c = GetParam();
    const dl::TypeInfo* type = dl::Registry::instance().find("AndroidPhone");
    ASSERT_NE(type, nullptr);
    // All six flags are checked after each call, so a handler that also touched a neighbour would
    // fail here.
    bool AndroidPhone::*all[] = {&AndroidPhone::Gas,   &AndroidPhone::Back,      &AndroidPhone::Left,
                                 &AndroidPhone::Right, &AndroidPhone::HandBrake, &AndroidPhone::Brake};
    type->operation(c.on)->call(*phone, nullptr);
    // True is expected just for the flag of this row; the other five must still be false.
    for (auto f : all) EXPECT_EQ(phone->*f, f == c.flag) << c.on;
    type->operation(c.off)->call(*phone, nullptr);
    for (auto f : all) EXPECT_FALSE(phone->*f) << c.off;
}

INSTANTIATE_TEST_SUITE_P(Table, TouchHandlers,
                         testing::Values(HandlerCase{"GasTrue", "GasFalse", &AndroidPhone::Gas},
                                         HandlerCase{"BackTrue", "BackFalse", &AndroidPhone::Back},
                                         HandlerCase{"LeftTrue", "LeftFalse", &AndroidPhone::Left},
                                         HandlerCase{"RightTrue", "RightFalse", &AndroidPhone::Right},
                                         HandlerCase{"HandBrakeTrue", "HandBrakeFalse", &AndroidPhone::HandBrake},
                                         HandlerCase{"BrakeTrue", "BrakeFalse", &AndroidPhone::Brake}),
                                         dl::test::case_name);

// The kind text includes the type a reference points to, so changing a field from one reference
// type to another fails here as well as renaming it.
TEST_F(TouchWorld, EveryTableFieldIsRegisteredUnderItsOwnNameWithItsKind) {
    const dl::TypeInfo* type = dl::Registry::instance().find("AndroidPhone");
    ASSERT_NE(type, nullptr);
    const std::pair<const char*, const char*> fields[] = {
        {"ButtonUI", "ref<GameObject>"}, {"SteeringUI", "ref<GameObject>"}, {"AutomaticUI", "ref<GameObject>"},
        {"AccelerometerUI", "ref<GameObject>"}, {"Controls", "int"}, {"Vertical", "float"}, {"Horizontal", "float"},
        {"Gas", "bool"}, {"Back", "bool"}, {"Left", "bool"}, {"Right", "bool"}, {"HandBrake", "bool"},
        {"Brake", "bool"}, {"SteeringControl", "ref<SteeringWheel>"}, {"Android", "bool"}};
    for (const auto& [name, kind] : fields) {
        // Stops the test before a missing field is dereferenced on the next line.
        ASSERT_NE(type->field(name), nullptr) << name;
        EXPECT_EQ(type->field(name)->kind, kind) << name;
    }
}

// What content does: an on-screen pedal whose key binding stands in for a finger on a desktop.
TEST_F(TouchWorld, AKeyBoundPedalButtonDrivesTheRamp) {
    dl::Button& gas = button("Gas", {1100, 500}, {120, 160}, button_ui);
    gas.key = "W";
    // Press and release name their handlers as text, type and operation, on the object given
    // beside it; renaming a handler breaks this binding without a compile error.
    gas.on_press.push_back({dl::Ref<dl::GameObject>(features), "AndroidPhone.GasTrue", nullptr});
    gas.on_release.push_back({dl::Ref<dl::GameObject>(features), "AndroidPhone.GasFalse", nullptr});
    frames(1);
    dl::input().press_key("W");
    // Half a second is longer than the third of a second the ramp needs for a full rise; the same
    // holds for the fall after the release.
    run_seconds(0.5f);
    EXPECT_TRUE(phone->Gas);
    EXPECT_NEAR(phone->Vertical, 1.0f, 1e-5f);
    dl::input().release_key("W");
    run_seconds(0.5f);
    EXPECT_FALSE(phone->Gas);
    EXPECT_EQ(phone->Vertical, 0.0f);
}

}  // namespace
