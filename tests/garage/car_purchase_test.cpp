/*
 * Follows money and ownership through the garage: values go into the store, open() builds the
 * scene, a frame lets the shop read them, and a confirmed purchase is carried out in the next
 * frame. The order matters, since a purchase uses the balance read earlier and not the stored one.
 * Results are read back from the store, the lock overlays, the sounds and the log. The price
 * labels are tested apart, with a tag on an object of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GarageWorld.h"
#include "garage/PriceTag.h"

#include "kit/Cases.h"

namespace {

using Cars = std::vector<int>;

// Confirms a purchase of `car` in the dialog; the next frame carries it out.
void Confirm(CaringLockedSystem& shop, int car) {
    // The car has to be chosen first, because Purchased() takes no number and confirms whichever
    // car is pending.
    shop.QueryChoice(car);
    shop.Purchased();
}

// ---- buying: the balance must reach the price ----

struct BuyCase : dl::test::Named {
    int car;
    int balance;
    bool owned_before;
    // Whether this purchase goes through, which is separate from owning the car: an owned car can
    // be bought again.
    bool bought;
    int balance_after;
};

class Buying : public GarageTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, SpendsThePriceOrRefuses) {
    const BuyCase c = GetParam();
    store.set_int("Cashing", c.balance);
    store.set_int(OwnershipKey(c.car), c.owned_before ? 1 : 0);
    open();
    frames();  // the balance is read at the end of a frame step
    // Confirms the starting point, so that the overlay check after the purchase shows a real
    // change.
    ASSERT_EQ(locks[static_cast<std::size_t>(c.car)]->active_self(), !c.owned_before);
    Confirm(*shop, c.car);
    frames();
    EXPECT_EQ(money(), c.balance_after);
    EXPECT_EQ(owned(c.car), c.bought || c.owned_before);
    EXPECT_EQ(locks[static_cast<std::size_t>(c.car)]->active_self(), !(c.bought || c.owned_before));
    EXPECT_EQ(sounds[0]->is_playing(), c.bought) << "the purchase sound";
    EXPECT_EQ(sounds[1]->is_playing(), !c.bought) << "the refusal sound";
    EXPECT_FALSE(shop->PurchasePending()) << "cleared whatever the outcome";
    // A purchase keeps its car here and a refusal returns to 0. As 0 is also a car's number, only
    // PurchasePending() tells whether something is waiting.
    EXPECT_EQ(shop->PendingCar(), c.bought ? c.car : 0);
    // A confirmation left standing would charge again: with 1000000 and a price of 250000, the
    // balance would drop below the expected 750000.
    frames(5);
    EXPECT_EQ(money(), c.balance_after) << "bought once, not every frame";
}

// The price itself is enough and one less is not. Car 4 costs 9000 and is charged even when owned,
// so 10000 becomes 1000.
INSTANTIATE_TEST_SUITE_P(Table, Buying, testing::Values(
    BuyCase{{"ExactlyThePriceLeaves0"}, 3, 4500, false, true, 0},
    BuyCase{{"OneDollarShortIsRefused"}, 3, 4499, false, false, 4499},
    BuyCase{{"PlentyOfMoney"}, 11, 1000000, false, true, 750000},
    BuyCase{{"AnOwnedCarBoughtAgainCostsItsPriceAgain"}, 4, 10000, true, true, 1000},
    BuyCase{{"ANegativeBalanceBuysNothing"}, 5, -20, false, false, -20},
    BuyCase{{"AFreeCarCostsNothing"}, 1, 0, true, true, 0}),
    dl::test::case_name);

TEST_F(GarageTest, TheBalanceIsTheOneReadAtTheEndOfThePreviousFrame) {
    store.set_int("Cashing", 9000);
    open();
    frames();
    store.set_int("Cashing", 100);  // spent behind the shop's back in this frame
    // The new balance is worked out from the 9000 read before and written over the 100, so the
    // store ends at 0 and not at a refused 100.
    Confirm(*shop, 4);
    frames();
    EXPECT_EQ(money(), 0) << "9000 - 9000: the purchase used the balance it had read";
    EXPECT_TRUE(owned(4));
}

TEST_F(GarageTest, CancellingForgetsTheCarAndThePurchase) {
    store.set_int("Cashing", 100000);
    open();
    frames();
    Confirm(*shop, 6);
    // Cancelled after the confirmation but before the frame that would carry it out, so nothing
    // may be spent.
    shop->NotPurchased();
    frames();
    EXPECT_EQ(money(), 100000);
    EXPECT_FALSE(owned(6));
    EXPECT_EQ(shop->PendingCar(), 0);
}

// ---- cars 0..2 are owned after every garage start ----

TEST_F(GarageTest, TheFirstThreeCarsAreOwnedAfterEveryStart) {
    // All keys start at 0, so cars 0 to 2 can only be owned because the start grants them.
    for (int car = 0; car < 12; ++car) store.set_int(OwnershipKey(car), 0);
    open();
    frames();
    EXPECT_EQ(Shown(locks), (Cars{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    shop->Reset = true;
    frames();
    EXPECT_EQ(Shown(locks).size(), 12u) << "the reset locks cars 0..2 too";
    EXPECT_FALSE(owned(0));
    // The scene is new but the store is the same and still holds the reset values, so the grant
    // has to happen again.
    open();  // the next visit
    frames();
    for (int car = 0; car < 3; ++car) EXPECT_TRUE(owned(car)) << car;
}

// ---- lock overlays follow the ownership keys; other values leave them ----

struct LockCase : dl::test::Named {
    int stored;
    // The overlay's state before the first frame; it decides the outcome only for stored values
    // other than 0 and 1.
    bool authored_shown;
    bool shown;
};

class LockOverlays : public GarageTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockOverlays, FollowTheOwnershipKey) {
    const LockCase c = GetParam();
    store.set_int(OwnershipKey(7), c.stored);
    open();
    // Set after open() and before any frame, so the shop meets it as the scene's own state.
    locks[7]->set_active(c.authored_shown);
    frames(3);
    EXPECT_EQ(locks[7]->active_self(), c.shown);
}

// Only 0 and 1 move the overlay. The value 2 is tried from both states, because one alone could
// not tell "left as it was" from "always shown".
INSTANTIATE_TEST_SUITE_P(Table, LockOverlays, testing::Values(
    LockCase{{"NotOwnedShows"}, 0, false, true},
    LockCase{{"OwnedHides"}, 1, true, false},
    LockCase{{"TwoLeavesItShown"}, 2, true, true},
    LockCase{{"TwoLeavesItHidden"}, 2, false, false},
    LockCase{{"MinusOneLeavesItShown"}, -1, true, true},
    LockCase{{"ALargeValueLeavesItHidden"}, 123456, false, false}),
    dl::test::case_name);

// ---- the selected car's buy object is the only one shown ----

TEST_F(GarageTest, OnlyTheSelectedCarsBuyObjectShows) {
    store.set_int("Playing", 2);
    open();
    frames(2);
    EXPECT_EQ(Shown(buy), Cars{2});
    // Moves the selection one car forward, from 2 to 3.
    menu->Changening(true);
    frames(2);  // the shop follows the menu a frame later
    EXPECT_EQ(Shown(buy), Cars{3});
}

// ---- lists shorter than the carousel: that car is skipped, never indexed past ----

TEST_F(GarageTest, ACarWithNoPriceIsRefusedAndNothingIsSpent) {
    store.set_int("Cashing", 1000000);
    // Twelve cars but purchase entries for only 0 to 5, so car 9 can be chosen and has no price or
    // key.
    open(12, 6);
    frames();
    Confirm(*shop, 9);
    // Three frames and still two log lines: each short list is reported once, not in every frame.
    frames(3);
    EXPECT_EQ(money(), 1000000);
    EXPECT_FALSE(owned(9));
    EXPECT_TRUE(sounds[1]->is_playing());
    EXPECT_EQ(log.size(), 2u) << "one line for the prices, one for the keys";
}

TEST_F(GarageTest, SelectingACarPastThePurchaseListsShowsNoBuyObjectWithOneLine) {
    store.set_int("Playing", 8);
    open(12, 6);
    // Twenty frames would show a message that repeats; one line must remain.
    frames(20);
    EXPECT_TRUE(Shown(buy).empty());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GarageTest, AShortKeyListOwnsTheCarsItNamesWithOneLine) {
    // With keys for two cars only, the grant to cars 0 to 2 runs out at car 2, which accounts for
    // the single line.
    open(2);
    frames(3);
    EXPECT_TRUE(owned(0));
    EXPECT_TRUE(owned(1));
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace

// ---- price labels read green while the balance reaches the price, red below ----

namespace {

struct TagCase : dl::test::Named {
    int balance;
    bool affordable;
};

class PriceTags : public GarageTest, public testing::WithParamInterface<TagCase> {};

TEST_P(PriceTags, FollowTheBalance) {
    open(1);
    dl::GameObject& price = engine.scene().create_object("Price");
    auto& label = price.add_component<dl::Text>();
    auto& tag = price.add_component<PriceTag>();
    tag.Price = 4500;
    tag.Label = &label;
    // Written after the tag exists, so the colour must come from the balance read during the
    // frame.
    store.set_int("Cashing", GetParam().balance);
    frames();
    // Compared with the tag's own colours, so changing the shades does not break the test.
    EXPECT_EQ(label.color, GetParam().affordable ? tag.Affordable : tag.TooDear);
}

INSTANTIATE_TEST_SUITE_P(Table, PriceTags, testing::Values(
    TagCase{{"ExactlyThePrice"}, 4500, true},
    TagCase{{"OneDollarShort"}, 4499, false},
    TagCase{{"Negative"}, -1, false}),
    dl::test::case_name);

}  // namespace
