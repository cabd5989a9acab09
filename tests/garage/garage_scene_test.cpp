// The shipped garage: its carousel, purchase lists and level list agree with one another and
// with the game's table of cars, and a first visit shows what a new player should see.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GarageWorld.h"
#include "core/GameObject.h"
#include "garage/Levels.h"
#include "garage/PriceTag.h"
#include "world/content_world.h"

namespace {

// Loads the real garage content instead of a built-up scene. Loading is left to open() so that a
// test can write the store before the menu first sees it.
class GarageScene : public testing::Test {
protected:
    void open() {
        // The ASSERT macros return from the enclosing function, which must therefore return void;
        // this is why loading sits in a helper and not in the constructor.
        auto load = game.load("Garage");
        ASSERT_TRUE(load->done) << load->error;
        dl::GameObject* go = game.engine.scene().find("Menu");
        ASSERT_NE(go, nullptr);
        menu = go->get_component<MainMenu>();
        shop = go->get_component<CaringLockedSystem>();
        ASSERT_TRUE(menu && shop);
    }
    content_world::Game game{content_world::real_content()};
    MainMenu* menu = nullptr;
    CaringLockedSystem* shop = nullptr;
};

TEST_F(GarageScene, EveryCarHasItsNameItsPriceItsKeyAndItsOverlay) {
    open();
    const std::size_t cars = menu->Cars.size();
    // At least three, because cars 0 to 2 are the ones owned from the start; at most the size of
    // the name table, because the loop indexes that table by car.
    ASSERT_GE(cars, 3u);
    ASSERT_LE(cars, kCarNames.size());
    EXPECT_EQ(menu->Features.size(), cars);
    EXPECT_GE(menu->Paneling.size(), 4u);
    EXPECT_EQ(shop->Nexting.size(), cars);
    EXPECT_EQ(shop->Lockeds.size(), cars);
    EXPECT_EQ(shop->Database.size(), cars);
    EXPECT_EQ(shop->Prices.size(), cars);
    std::set<std::string> keys;
    for (std::size_t i = 0; i < cars; ++i) {
        ASSERT_TRUE(menu->Cars[i] && menu->Features[i] && shop->Nexting[i] && shop->Lockeds[i]) << i;
        EXPECT_EQ(menu->Cars[i]->name(), kCarNames[i]);
        EXPECT_EQ(shop->Prices[i], kCarPrices[i]) << kCarNames[i];
        EXPECT_FALSE(shop->Database[i].empty()) << i;
        // A set drops duplicates, so its size equals the number of cars only if no two share a
        // key. Two cars with one key would be bought together.
        keys.insert(shop->Database[i]);
        // The overlay's price tag and the dialog's ask what the shop charges.
        for (PriceTag* tag : shop->Nexting[i]->get_components_in_children<PriceTag>(true))
            EXPECT_EQ(tag->Price, kCarPrices[i]) << tag->game_object().path();
    }
    EXPECT_EQ(keys.size(), cars) << "one ownership key per car";
    EXPECT_EQ(menu->Database0, "Cashing");
    EXPECT_EQ(menu->Database1, "Playing");
}

TEST_F(GarageScene, AFirstVisitShowsTheFirstRunCarOwnedAndTheNextOneLocked) {
    // Only the balance and the selected car are written. The ownership keys are left absent on
    // purpose, so the 1s read further down must come from the garage itself.
    game.store.set_int("Cashing", 571);
    game.store.set_int("Playing", 2);
    open();
    // Half a second, well past the point at which the menu hides the cars that are not selected.
    game.frames(30);
    int shown = 0;
    for (auto& car : menu->Cars) shown += car->active_self() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(menu->Header);
    EXPECT_EQ(menu->Header->text, "Kestrel");
    ASSERT_TRUE(menu->Moneying);
    EXPECT_EQ(menu->Moneying->text, "571$");
    for (int car = 0; car < 3; ++car) {
        EXPECT_EQ(game.store.get_int(shop->Database[static_cast<std::size_t>(car)]), 1);
        EXPECT_FALSE(shop->Lockeds[static_cast<std::size_t>(car)]->active_self());
    }
    EXPECT_TRUE(menu->Paneling[0]->active_self());
    for (int p = 1; p < 4; ++p) EXPECT_FALSE(menu->Paneling[static_cast<std::size_t>(p)]->active_self()) << p;
    // Content with just the three owned cars is valid and has nothing to page to. Otherwise one
    // step from car 2 reaches car 3, the first that is for sale.
    if (menu->Cars.size() > 3) {
        menu->Changening(true);
        game.frames(2);
        // Looks at the whole parent chain: an overlay switched on under a hidden parent would not
        // be seen by the player.
        EXPECT_TRUE(shop->Lockeds[3]->active_in_hierarchy()) << "the Brisa is for sale";
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(game.log.empty()) << game.log.front();
}

TEST_F(GarageScene, CityIsOpenOnAFirstRunAndHasItsTaskPanel) {
    open();
    dl::GameObject* go = game.engine.scene().find("Levels");
    ASSERT_NE(go, nullptr);
    auto* levels = go->get_component<Levels>();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->Tasks.size(), 1u);
    ASSERT_GE(levels->Lockeds.size(), 1u);
    EXPECT_FALSE(levels->Lockeds[0]) << "level 0 has no overlay: always open";
    game.frames(30);
    // LevelSec only picks the level; Task then shows the panel of the picked one, so the order
    // matters. Nothing was written to the store, so this is level 0 as a new player finds it.
    levels->LevelSec(0);
    levels->Task();
    game.frames(1);
    EXPECT_TRUE(levels->Tasks[0]->active_self());
    EXPECT_EQ(levels->Tasks[0]->name(), "CityTask");
}

}  // namespace
