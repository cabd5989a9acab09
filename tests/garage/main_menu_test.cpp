/*
 * Runs the garage menu through its fixture: a test writes the store, opens the garage, steps
 * frames and presses the menu's methods, then compares visible objects, label texts and stored
 * numbers. "Playing" holds the selected car and "Cashing" the balance; the store and the menu's
 * own Counting1 are kept in step, except while a reset switch is on. Frames are a sixtieth of a
 * second. Cars and panels start as authored and are tidied once after 0.2 s, so tests that expect
 * a single visible car run past that moment first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GarageWorld.h"
#include "ui/ScrollView.h"
#include "ui/UiRect.h"

#include "kit/Cases.h"

namespace {

using Cars = std::vector<int>;

// ---- the carousel wraps round and always shows one car, its feature object and its name ----

struct TurnCase : dl::test::Named {
    int from;
    std::vector<bool> presses;  // true next, false previous
    int to;
};

class CarouselTurns : public GarageTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(CarouselTurns, ShowOneCarAndSaveIt) {
    const TurnCase c = GetParam();
    store.set_int("Playing", c.from);
    open();
    frames(30);  // past the moment every car is hidden once
    for (bool next : c.presses) {
        menu->Changening(next);
        // A frame after each press lets the menu show and save that step before the next one.
        frames();
    }
    EXPECT_EQ(menu->Counting1, c.to);
    // With an int in the braces this is a list of one element, not a list of that length. Equality
    // therefore means that exactly this car is shown; Cars{0} is car 0 and not an empty list.
    EXPECT_EQ(Shown(cars_), Cars{c.to});
    EXPECT_EQ(Shown(features), Cars{c.to});
    EXPECT_EQ(header_label->text, kCarNames[static_cast<std::size_t>(c.to)]);
    EXPECT_EQ(store.get_int("Playing"), c.to);
}

// The default garage has twelve cars, 0 to 11. Going back three times from 1 passes 0 and 11 and
// ends on 10, and twelve steps forward from 3 return to 3. The round brackets in the vector make
// twelve presses of true.
INSTANTIATE_TEST_SUITE_P(Table, CarouselTurns, testing::Values(
    TurnCase{{"NextOnTheLastCarIsCar0"}, 11, {true}, 0},
    TurnCase{{"PreviousOnCar0IsTheLastCar"}, 0, {false}, 11},
    TurnCase{{"NextThenPreviousComesBack"}, 5, {true, false}, 5},
    TurnCase{{"TwelveNextsGoRoundOnce"}, 3, std::vector<bool>(12, true), 3},
    TurnCase{{"ThreePrevious"}, 1, {false, false, false}, 10}),
    dl::test::case_name);

// ---- the stored car opens the carousel; a number outside it is pulled in with one line ----

struct StoredCase : dl::test::Named {
    int stored;
    // A stored number is clamped and not wrapped as the buttons do: 40 gives 11, where wrapping
    // would give 4, and -3 gives 0, where wrapping would give 9.
    int shown;
    std::size_t log_lines;
};

class StoredSelection : public GarageTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSelection, OpensOnThatCar) {
    const StoredCase c = GetParam();
    store.set_int("Playing", c.stored);
    open();
    frames(30);  // past the moment every car is hidden once
    EXPECT_EQ(Shown(cars_), Cars{c.shown});
    EXPECT_EQ(header_label->text, kCarNames[static_cast<std::size_t>(c.shown)]);
    // The corrected number is written back, so the store does not keep the bad value.
    EXPECT_EQ(store.get_int("Playing"), c.shown);
    EXPECT_EQ(log.size(), c.log_lines);
    if (c.log_lines) {
        // The log line must name the number that was stored, not the one it was corrected to.
        EXPECT_NE(log[0].find(std::to_string(c.stored)), std::string::npos) << log[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StoredSelection, testing::Values(
    StoredCase{{"FirstRunValue2OpensTheThirdCar"}, 2, 2, 0},
    StoredCase{{"Absent"}, 0, 0, 0},
    StoredCase{{"LastCar"}, 11, 11, 0},
    StoredCase{{"FortyIsTheLastCar"}, 40, 11, 1},
    StoredCase{{"NegativeIsCar0"}, -3, 0, 1}),
    dl::test::case_name);

TEST_F(GarageTest, ANumberSetOutsideTheCarouselLaterIsSkippedWithOneLineEach) {
    open();
    frames(30);
    // Set directly, after the stored number has already been checked, so this takes the path for a
    // bad number in play. Twelve is the first index past the last car.
    menu->Counting1 = 12;
    // Ten frames with the same bad number must still give one line from each component, not one
    // per frame.
    frames(10);
    ASSERT_EQ(log.size(), 2u) << "the carousel's and the shop's";
    EXPECT_NE(log[0].find("MainMenu.Cars[12]"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("CaringLockedSystem.Nexting[12]"), std::string::npos) << log[1];
    EXPECT_EQ(Shown(cars_), Cars{0}) << "the last car shown stays";
}

TEST_F(GarageTest, AFeatureListShorterThanTheCarsIsSkippedWithOneLine) {
    open(3);
    // Leaves features 0 and 1 for three cars. Car 2 then has no feature object, but it must be
    // shown all the same.
    menu->Features.pop_back();
    // Written after open() and still obeyed, so the selection is read when the first frames run
    // and not while the garage is being built.
    store.set_int("Playing", 2);
    frames(30);
    EXPECT_EQ(Shown(cars_), Cars{2});
    EXPECT_EQ(log.size(), 1u);
}

// ---- panels and cars are tidied 0.2 s after the start ----

TEST_F(GarageTest, AfterAFifthOfASecondPanel0OpensAndOnlyTheSelectedCarShows) {
    store.set_int("Playing", 4);
    open();
    frames(6);  // 0.1 s: as authored, plus the selected car
    EXPECT_EQ(Shown(panels), (Cars{0, 1, 2, 3}));
    EXPECT_EQ(Shown(cars_).size(), 12u);
    // These nine frames come on top of the six above: fifteen frames are 0.25 s, just past the
    // tidying at 0.2 s.
    frames(9);  // 0.25 s
    EXPECT_EQ(Shown(panels), Cars{0});
    EXPECT_EQ(Shown(cars_), Cars{4});
    EXPECT_EQ(Shown(features), Cars{4});
}

// ---- the money shows with the pattern "0$" ----

struct MoneyCase : dl::test::Named {
    int balance;
    const char* text;
};

class MoneyLabel : public GarageTest, public testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyLabel, ShowsTheWholeNumberAndADollar) {
    store.set_int("Cashing", GetParam().balance);
    open();
    frames();
    EXPECT_EQ(money_label->text, GetParam().text);
}

// The number is printed plainly: no thousands separators, the minus sign kept in front, and a zero
// balance still shown as a digit.
INSTANTIATE_TEST_SUITE_P(Table, MoneyLabel, testing::Values(
    MoneyCase{{"FirstRun"}, 571, "571$"},
    MoneyCase{{"AMillionWithoutSeparators"}, 1000000, "1000000$"},
    MoneyCase{{"Negative"}, -5, "-5$"},
    MoneyCase{{"Nothing"}, 0, "0$"}),
    dl::test::case_name);

// ---- the cheat: the fifth tap and every one after it set a million ----

struct CheatCase : dl::test::Named {
    int taps;
    int balance;
};

class Cheat : public GarageTest, public testing::WithParamInterface<CheatCase> {};

TEST_P(Cheat, SetsTheBalanceFromTheFifthTap) {
    store.set_int("Cashing", 571);
    open();
    frames();
    // All taps fall between two frames, so they are counted per call and not per frame.
    for (int i = 0; i < GetParam().taps; ++i) menu->GameCheatsing();
    frames();
    EXPECT_EQ(money(), GetParam().balance);
}

INSTANTIATE_TEST_SUITE_P(Table, Cheat, testing::Values(
    CheatCase{{"FourTapsChangeNothing"}, 4, 571},
    CheatCase{{"TheFifthSetsAMillion"}, 5, 1000000},
    CheatCase{{"MoreTapsStillAMillion"}, 9, 1000000}),
    dl::test::case_name);

TEST_F(GarageTest, AfterSpendingTheSixthCheatTapSetsAMillionAgain) {
    store.set_int("Cashing", 571);
    open();
    frames();
    for (int i = 0; i < 5; ++i) menu->GameCheatsing();
    // Lowers the balance to 995500. Without this the sixth tap would have nothing visible to do,
    // as the balance would already be a million.
    store.set_int("Cashing", 1000000 - 4500);  // a car bought
    frames();
    menu->GameCheatsing();
    // Read with no frame in between: the tap itself writes the balance.
    EXPECT_EQ(money(), 1000000);
}

TEST_F(GarageTest, TheCheatCountStartsAgainWithANewGarage) {
    open();
    frames();
    for (int i = 0; i < 4; ++i) menu->GameCheatsing();
    // Opening again must drop the four taps. If the count survived, the next tap would be the
    // fifth and the balance a million instead of 0.
    open();
    frames();
    menu->GameCheatsing();
    EXPECT_EQ(money(), 0);
}

// ---- the reset switches ----

TEST_F(GarageTest, WhileTheSelectionResetIsOnTheStoreHolds0ButTheCarouselShowsTheCar) {
    store.set_int("Playing", 5);
    open();
    // Switched on after opening but before the first frame. The store is then held at 0 while the
    // carousel keeps car 5 in its own counter, so the car shown does not follow the zero.
    menu->Reset1 = true;
    frames(30);
    EXPECT_EQ(store.get_int("Playing"), 0);
    EXPECT_EQ(Shown(cars_), Cars{5});
    EXPECT_EQ(header_label->text, "Mule");
}

TEST_F(GarageTest, WhileTheMoneyResetIsOnTheBalanceIs0) {
    store.set_int("Cashing", 8000);
    open();
    menu->Reset0 = true;
    frames();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(money_label->text, "0$");
    // One tap is below the five that the cheat needs, and the 50 written next is a normal change
    // of balance; the following frame wipes it.
    menu->GameCheatsing();
    store.set_int("Cashing", 50);
    frames();
    EXPECT_EQ(money(), 0) << "written every frame";
}

// ---- turning the cars round ----

TEST_F(GarageTest, CaringTranslateTurnsEveryCarRoundAndBackUpright) {
    open(3);
    // A tilted start shows that the angles are set outright: adding half a turn would give 210 for
    // y and leave x and z at 10 and 5.
    for (auto* car : cars_) car->transform().set_euler_angles({10, 30, 5});
    menu->CaringTranslate(true);
    for (auto* car : cars_) {
        const dl::Vec3 e = car->transform().euler_angles();
        EXPECT_NEAR(e.y, 180, 1e-3f);
        // An upright angle may be reported as 0 or as 360; the remainder turns both into 0.
        EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0, 1e-3f);
        EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0, 1e-3f);
    }
    menu->CaringTranslate(false);
    const dl::Vec3 back = cars_[1]->transform().euler_angles();
    EXPECT_NEAR(std::fmod(back.y + 360.0f, 360.0f), 0, 1e-3f);
}

// ---- scroll views are nudged once at the start ----

TEST_F(GarageTest, EveryScrollViewMovesAlongBy3HundredthsOnce) {
    open(3);
    dl::Scene& scene = engine.scene();
    dl::GameObject& view_object = scene.create_object("View");
    auto& rect = view_object.add_component<dl::UiRect>();
    rect.size = {100, 100};
    auto& view = view_object.add_component<dl::ScrollView>();
    dl::GameObject& content = scene.create_object("Content", &view_object.transform());
    auto& content_rect = content.add_component<dl::UiRect>();
    // Ten times as wide as the view, so there are 900 units to scroll through and a horizontal
    // position between 0 and 1 has a meaning.
    content_rect.size = {1000, 100};
    view.content = &content_rect;
    // The second entry is an empty reference, which the menu must pass over without failing.
    menu->Scrolling = {dl::Ref<dl::ScrollView>(&view), {}};
    const float before = view.normalized_position().x;
    // Thirty frames tell one nudge from many: 0.03 on each frame would add up to 0.9.
    frames(30);
    EXPECT_NEAR(view.normalized_position().x, before + 0.03f, 1e-4f) << "once, not every frame";
}

}  // namespace
