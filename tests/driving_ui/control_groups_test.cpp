/*
 * Steps the touch-control phone component frame by frame and checks which of four on-screen groups
 * are visible and how its Vertical and Horizontal ramps move. Tests set the phone's fields or call
 * its press methods, run frames, then look. Group states travel as four booleans, in which scheme
 * n owns entry n.
 */
#include <gtest/gtest.h>

#include "TouchWorld.h"
#include "services/LaunchOptions.h"

#include "kit/Cases.h"

namespace {

using Groups = std::array<bool, 4>;

// For schemes 0 to 3, before is the exact inverse of after, so a pass needs all four groups to
// switch within one frame.
struct GroupCase {
    int controls;
    Groups before;
    Groups after;
    friend std::ostream& operator<<(std::ostream& os, const GroupCase& c) {
        return os << "scheme " << c.controls;
    }
};

class ControlGroups : public TouchWorld, public testing::WithParamInterface<GroupCase> {};

TEST_P(ControlGroups, ShowTheChosenSchemeOnly) {
    const GroupCase c = GetParam();
    show(c.before);
    phone->Controls = c.controls;
    frames(1);
    EXPECT_EQ(shown(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlGroups,
    testing::Values(GroupCase{0, {false, true, true, true}, {true, false, false, false}},
                    GroupCase{1, {true, false, true, true}, {false, true, false, false}},
                    GroupCase{2, {true, true, false, true}, {false, false, true, false}},
                    GroupCase{3, {true, true, true, false}, {false, false, false, true}},
                    // An unknown scheme leaves every group as it is.
                    GroupCase{4, {true, false, true, false}, {true, false, true, false}},
                    GroupCase{-1, {false, true, false, true}, {false, true, false, true}}),
                    dl::test::case_name);

TEST_F(TouchWorld, GroupVisibilityIsReappliedEveryFrame) {
    phone->Controls = 1;
    frames(1);
    // Puts two groups in the wrong state while Controls stays the same, so an update that reacted
    // just to a new choice would fail here.
    button_ui->set_active(true);
    steering_ui->set_active(false);
    frames(1);
    EXPECT_EQ(shown(), (std::array<bool, 4>{false, true, false, false}));
    phone->Controls = 0;  // the settings screen copies a new choice in
    frames(1);
    EXPECT_EQ(shown(), (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(TouchWorld, AnUnknownSchemeStillRunsTheRamps) {
    phone->Controls = 4;
    phone->GasTrue();
    // Each frame of gas adds 0.05, so ten give 0.5, still short of the full 1.
    frames(10);
    EXPECT_NEAR(phone->Vertical, 0.5f, 1e-4f);
}

TEST_F(TouchWorld, TouchOffHidesThreeGroupsEveryFrameAndFreezesTheRamps) {
    phone->Android = false;
    phone->Vertical = 0.4f;
    phone->Horizontal = -0.3f;
    phone->GasTrue();
    phone->LeftTrue();
    for (bool tilt : {true, false}) {
        show({true, true, true, tilt});
        frames(5);
        EXPECT_EQ(shown(), (std::array<bool, 4>{false, false, false, tilt}));
    }
    // Compared exactly: with touch off, even held gas and left must not move a ramp by one step.
    EXPECT_EQ(phone->Vertical, 0.4f);
    EXPECT_EQ(phone->Horizontal, -0.3f);
    phone->Android = true;
    frames(1);
    // The press and the old value both outlast the pause: 0.4 plus one step of 0.05, not a fresh
    // start from 0.
    EXPECT_NEAR(phone->Vertical, 0.45f, 1e-5f);
}

// In the automatic scheme the car controller keeps Gas set unless reverse is held; here the
// ramps follow those flags like in any scheme.
TEST_F(TouchWorld, AutomaticSchemeRampsWithTheFlagsTheCarSets) {
    phone->Controls = 2;
    phone->Gas = true;
    run_seconds(0.5f);
    EXPECT_EQ(shown(), (std::array<bool, 4>{false, false, true, false}));
    EXPECT_NEAR(phone->Vertical, 1.0f, 1e-5f);
    phone->BackTrue();
    phone->Gas = false;
    run_seconds(0.5f);
    EXPECT_NEAR(phone->Vertical, -1.0f, 1e-5f);
}

// Launch options are shared by the whole process, so the destructor restores the defaults even
// after a failed check and later tests don't inherit keyboard mode.
class KeyboardMode : public testing::Test {
protected:
    ~KeyboardMode() override { dl::set_launch_options({}); }
};

TEST_F(KeyboardMode, StartsWithTheTouchControlsOff) {
    for (bool keyboard : {false, true}) {
        dl::LaunchOptions o;
        o.keyboard = keyboard;
        // Set before the component exists, so the choice is there when it wakes.
        dl::set_launch_options(o);
        dl::Engine engine;
        dl::GameObject& go = engine.scene().create_object("Features");
        AndroidPhone* phone = nullptr;
        {
            dl::Scene::Batch batch(engine.scene());  // content sets fields before the object wakes
            phone = &go.add_component<AndroidPhone>();
            phone->Android = true;
        }
        engine.frame(1 / 60.f);
        EXPECT_EQ(phone->Android, !keyboard) << "keyboard " << keyboard;
    }
}

}  // namespace
