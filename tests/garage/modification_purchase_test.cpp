// Buying a car's looks: the item numbers, the balance, the saved choice, refusals, a confirmation
// that waits for its category, buying again, and the reset switch.
#include <gtest/gtest.h>

#include "LooksWorld.h"

#include "kit/Cases.h"

namespace {

// The buy dialog as its controls call it: the category tab, the offer, then confirm.
void Confirm(ModificationLockedSystem& shop, int category, int offer) {
    // Controls are numbered from 1 and categories from 0, so category 2 is picked with control 3.
    shop.QueryControl(category + 1);
    shop.QueryChoice(offer);
    // Confirming only leaves the purchase pending; the frame step carries it out, so callers run
    // frames() before checking the store.
    shop.PurchaseSelected();
}

// The numbers of a row are tied together: item is category * 5 + offer and variant is offer + 2,
// so category 6 with offer 4 gives item 34 and variant 6.
struct BuyCase : dl::test::Named {
    int category;
    int offer;
    int item;
    int variant;
};

class BuyingLooks : public LooksTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(BuyingLooks, OwnsTheItemSpendsItsPriceAndSavesTheVariant) {
    const BuyCase c = GetParam();
    // Exactly the price is the lowest balance that can buy; RefuseCase has the row one below it.
    store.set_int("Cashing", ItemPrice(c.item));
    open();
    frames();  // the balance is read in the frame step before the purchase
    // Without this check the later one for a hidden overlay could pass although the overlay was
    // never shown.
    ASSERT_TRUE(locks[static_cast<std::size_t>(c.item)]->active_self());
    Confirm(*shop, c.category, c.offer);
    frames();
    EXPECT_EQ(store.get_int(ItemKey(c.item)), 1);
    EXPECT_EQ(store.get_int("Cashing"), 0) << "exactly the price: nothing left";
    EXPECT_EQ(store.get_int(kLookKeys[static_cast<std::size_t>(c.category)]), c.variant);
    EXPECT_FALSE(locks[static_cast<std::size_t>(c.item)]->active_self());
    EXPECT_TRUE(sounds[0]->is_playing());
    EXPECT_FALSE(sounds[1]->is_playing());
    EXPECT_FALSE(shop->PurchasePending());
    EXPECT_EQ(looks->Shown(c.category), 0) << "the purchase itself does not change what is shown";
    // Seven categories of five offers make 35 items; checking the others catches a purchase stored
    // under a wrong number.
    for (int n = 0; n < 35; ++n) {
        if (n == c.item) continue;
        EXPECT_EQ(store.get_int(ItemKey(n)), 0) << "item " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BuyingLooks, testing::Values(
    BuyCase{{"PaintOffer0"}, 0, 0, 0, 2},
    BuyCase{{"GlassOffer4"}, 6, 4, 34, 6},
    BuyCase{{"WheelsOffer1"}, 1, 1, 6, 3},
    BuyCase{{"SpoilerOffer3"}, 2, 3, 13, 5}),
    dl::test::case_name);

// The test fixes category 2. Offers run from 0 to 4, so 5 and -1 lie just outside: by the item
// formula they would land on 15 and 9, which belong to the neighbouring categories.
struct RefuseCase : dl::test::Named {
    int offer;
    int balance;
};

class RefusingLooks : public LooksTest, public testing::WithParamInterface<RefuseCase> {};

TEST_P(RefusingLooks, PlaysTheRefusalAndChangesNothing) {
    const RefuseCase c = GetParam();
    store.set_int("Cashing", c.balance);
    open();
    frames();
    Confirm(*shop, 2, c.offer);
    frames();
    EXPECT_EQ(store.get_int("Cashing"), c.balance);
    for (int n = 0; n < 35; ++n) EXPECT_EQ(store.get_int(ItemKey(n)), 0) << "item " << n;
    EXPECT_EQ(store.get_int(kLookKeys[2]), 0);
    EXPECT_TRUE(sounds[1]->is_playing());
    EXPECT_FALSE(sounds[0]->is_playing());
    EXPECT_EQ(shop->PendingChoice(), 0);
    EXPECT_EQ(shop->Category(), -1) << "the dialog is cleared";
    EXPECT_FALSE(shop->PurchasePending());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusingLooks, testing::Values(
    RefuseCase{{"Offer5EvenWithPlentyOfMoney"}, 5, 1000000},
    RefuseCase{{"OfferMinusOne"}, -1, 1000000},
    RefuseCase{{"OneDollarShort"}, 2, ItemPrice(12) - 1}),
    dl::test::case_name);

// A choice alone does not name an item, so the purchase stays pending without a sound or a charge.
// Control 4 then supplies category 3, and the next frame step buys item 3 * 5 + 2 = 17 with
// variant 4.
TEST_F(LooksTest, AConfirmationWithoutACategoryWaitsUntilOneIsChosen) {
    store.set_int("Cashing", 5000);
    open();
    frames();
    shop->QueryChoice(2);
    shop->PurchaseSelected();
    frames(4);
    EXPECT_TRUE(shop->PurchasePending()) << "tried again every frame";
    EXPECT_EQ(store.get_int("Cashing"), 5000);
    EXPECT_FALSE(sounds[0]->is_playing() || sounds[1]->is_playing());
    shop->QueryControl(4);  // neon
    frames();
    EXPECT_FALSE(shop->PurchasePending());
    EXPECT_EQ(store.get_int(ItemKey(17)), 1);
    EXPECT_EQ(store.get_int("Cashing"), 5000 - ItemPrice(17));
    EXPECT_EQ(store.get_int(kLookKeys[3]), 4);
}

// Ownership is stored beforehand, so even the first purchase here is a repeat.
TEST_F(LooksTest, BuyingAnOwnedItemAgainTakesItsPriceAgain) {
    store.set_int("Cashing", 1000);
    store.set_int(ItemKey(20), 1);
    open();
    frames();
    Confirm(*shop, 4, 0);
    frames();
    EXPECT_EQ(store.get_int("Cashing"), 1000 - ItemPrice(20));
    Confirm(*shop, 4, 0);
    frames();
    EXPECT_EQ(store.get_int("Cashing"), 1000 - 2 * ItemPrice(20));
}

TEST_F(LooksTest, CancellingClearsTheDialog) {
    store.set_int("Cashing", 5000);
    open();
    frames();
    Confirm(*shop, 1, 3);
    // Cancelled before a frame step has run, while the purchase is still pending.
    shop->NotPurchaseSelected();
    frames(2);
    EXPECT_EQ(store.get_int("Cashing"), 5000);
    EXPECT_EQ(shop->Category(), -1);
    EXPECT_FALSE(sounds[0]->is_playing() || sounds[1]->is_playing());
}

TEST_F(LooksTest, TheResetSwitchShowsAll35OverlaysAndStopsReadingTheBalance) {
    for (int n = 0; n < 35; ++n) store.set_int(ItemKey(n), 1);
    store.set_int("Cashing", 0);
    open();
    frames();
    for (auto* lock : locks) ASSERT_FALSE(lock->active_self());
    shop->Reset = true;
    // Enough for item 0, but stored after the last read, which saw 0; the refusal below shows that
    // the balance was not read again.
    store.set_int("Cashing", ItemPrice(0));
    frames();
    for (int n = 0; n < 35; ++n) {
        EXPECT_TRUE(locks[static_cast<std::size_t>(n)]->active_self()) << n;
        EXPECT_EQ(shop->Owned(n), 0) << n;
    }
    Confirm(*shop, 0, 0);
    frames();
    EXPECT_EQ(store.get_int(ItemKey(0)), 0) << "the balance read before the switch (0) cannot pay";
    EXPECT_TRUE(sounds[1]->is_playing());
}

TEST_F(LooksTest, AnOwnershipValueOtherThan0Or1LeavesTheOverlay) {
    store.set_int(ItemKey(7), 3);
    open();
    // Hidden by hand, because a step that treated 3 like 0 would show it again.
    locks[7]->set_active(false);
    frames();
    EXPECT_FALSE(locks[7]->active_self());
    EXPECT_TRUE(locks[8]->active_self());
}

TEST_F(LooksTest, ACarWithoutLooksCannotBeSoldTo) {
    store.set_int("Cashing", 5000);
    open();
    shop->Modifications = nullptr;
    frames();
    Confirm(*shop, 0, 1);
    frames();
    EXPECT_EQ(store.get_int("Cashing"), 5000) << "no money for a look that would not stay";
    EXPECT_EQ(store.get_int(ItemKey(1)), 0);
    EXPECT_TRUE(sounds[1]->is_playing());
    // One line over both frames() calls, so the log does not grow with the frames.
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
