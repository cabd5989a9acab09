/*
 * Puts a DriveLock on top of the garage fixture and checks which of two objects is active, the map
 * button or the cover that replaces it. Each test writes the selected car to the store, calls
 * open_levels() to build garage and lock, and then runs frames, because the lock takes its
 * decision while frames run. The shop links the two sides: it supplies the ownership keys that the
 * lock judges by, and a purchase made through it shows in the button a few frames later.
 */
#include <gtest/gtest.h>

#include "GarageWorld.h"
#include "garage/DriveLock.h"

#include "kit/Cases.h"

namespace {

// The level list's map button and the cover that stands in for it, over the garage's shop.
class DriveLockTest : public GarageTest {
protected:
    // The garage has to be open first, since the scene and shop used here come from it. The cover
    // starts hidden beside a shown button, so covered() can become true only after the lock has
    // run.
    void open_levels(int cars = 12, int purchase_entries = -1) {
        open(cars, purchase_entries);
        dl::Scene& scene = engine.scene();
        drive = &scene.create_object("Play");
        cover = &scene.create_object("CarLocked");
        cover->set_active(false);
        lock = &scene.create_object("Levels").add_component<DriveLock>();
        lock->Garage = shop;
        lock->Drives = {dl::Ref<dl::GameObject>(drive)};
        lock->Covers = {dl::Ref<dl::GameObject>(cover)};
    }
    // Not the opposite of covered(): if both objects were shown, or both hidden, the two would be
    // false together. That is why the table test checks each of them.
    bool drivable() const { return drive->active_self() && !cover->active_self(); }
    bool covered() const { return !drive->active_self() && cover->active_self(); }

    dl::GameObject* drive = nullptr;
    dl::GameObject* cover = nullptr;
    DriveLock* lock = nullptr;
};

struct LockCase : dl::test::Named {
    int selected;
    int ownership;  // the selected car's key, written before the garage opens (-1: left alone)
    bool drivable;
};

class DriveLockSelected : public DriveLockTest, public testing::WithParamInterface<LockCase> {};

TEST_P(DriveLockSelected, OnlyAnOwnedCarGetsTheMapButton) {
    const LockCase c = GetParam();
    store.set_int("Playing", c.selected);
    // With -1 the key stays absent, which is a different case from a written 0. Car 2 has a 0
    // written here and still ends up drivable.
    if (c.ownership >= 0) store.set_int(OwnershipKey(c.selected), c.ownership);
    open_levels();
    frames(2);
    EXPECT_EQ(drivable(), c.drivable);
    EXPECT_EQ(covered(), !c.drivable);
}

INSTANTIATE_TEST_SUITE_P(Table, DriveLockSelected, testing::Values(
    LockCase{{"AFreeCarEvenWhenTheStoreSaidNo"}, 2, 0, true},
    LockCase{{"ANewCarNotBought"}, 3, -1, false},
    LockCase{{"ABoughtCar"}, 7, 1, true},
    LockCase{{"AnOwnershipOf2IsNotOwned"}, 5, 2, false}),
    dl::test::case_name);

TEST_F(DriveLockTest, PagingToALockedCarCoversTheButtonAndBuyingItUncoversIt) {
    store.set_int("Playing", 2);
    store.set_int("Cashing", 5000);
    open_levels();
    frames(20);
    ASSERT_TRUE(drivable());
    menu->Changening(true);
    // Paging on from car 2 selects car 3, whose ownership key was never written.
    frames();
    EXPECT_TRUE(covered()) << "the Brisa is not bought";
    shop->QueryChoice(3);
    shop->Purchased();
    frames(2);
    EXPECT_TRUE(owned(3));
    EXPECT_TRUE(drivable());
}

TEST_F(DriveLockTest, ACarTheShopHasNoKeyForIsNotDrivenAndSaidOnce) {
    store.set_int("Playing", 8);
    // Keys exist for cars 0 to 5 only, so car 8 is in the carousel but has no key to look up.
    open_levels(12, 6);
    frames(10);
    EXPECT_TRUE(covered());
    int lines = 0;
    // Counts only the lock's own message, as the shop may log about the same car. Ten frames have
    // run, so a message repeated per frame would give more than 1.
    for (const auto& line : log) lines += line.find("DriveLock.Garage.Database[8]") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(DriveLockTest, WithoutAShopEveryCarDrives) {
    store.set_int("Playing", 9);
    open_levels();
    // Car 9 has no stored ownership, so the button can show here only because the shop reference
    // is empty.
    lock->Garage = {};
    frames(2);
    EXPECT_TRUE(drivable());
}

}  // namespace
