#pragma once
// A garage built in code: the menu object with MainMenu and CaringLockedSystem over twelve cars
// named as the game names them, each with its feature object, buy object and lock overlay; four
// panels; the money and header labels; the two purchase sounds. A memory-only store of its own,
// silent audio, log lines collected.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "garage/CaringLockedSystem.h"
#include "garage/MainMenu.h"
#include "prefs/PreferenceStore.h"
#include "ui/Text.h"

#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

inline constexpr std::array<const char*, 12> kCarNames{"Pica",     "Ronda",  "Kestrel", "Brisa",   "Solano",   "Mule",
                                                      "Thunderhead", "Corvo", "Strale",  "Falcata", "Tempesta", "Zenith"};
inline constexpr std::array<int, 12> kCarPrices{0, 0, 0, 4500, 9000, 15000, 28000, 45000, 70000, 110000, 170000, 250000};

inline std::string OwnershipKey(int car) { return "Car" + std::to_string(car); }

class GarageTest : public testing::Test {
protected:
    GarageTest() { store.make_current(); }

    // Builds the garage; `cars` of the twelve, and the purchase lists cut to `purchase_entries`
    // when given (a list shorter than the carousel).
    void open(int cars = 12, int purchase_entries = -1) {
        dl::Scene& scene = engine.reset_scene("Garage");
        if (purchase_entries < 0) purchase_entries = cars;
        for (auto* list : {&panels, &cars_, &features, &buy, &locks}) list->clear();
        sounds.clear();
        dl::GameObject& root = scene.create_object("Menu");
        menu = &root.add_component<MainMenu>();
        shop = &root.add_component<CaringLockedSystem>();
        money_label = &scene.create_object("Money").add_component<dl::Text>();
        header_label = &scene.create_object("Header").add_component<dl::Text>();
        menu->Moneying = money_label;
        menu->Header = header_label;
        menu->Cars.clear();
        menu->Features.clear();
        menu->Paneling.clear();
        shop->Nexting.clear();
        shop->Lockeds.clear();
        shop->Database.clear();
        shop->Prices.clear();
        shop->Audios.clear();
        for (int i = 0; i < 4; ++i) {
            // Authored open, so the panel routine's work shows.
            panels.push_back(&scene.create_object("Panel" + std::to_string(i)));
            menu->Paneling.emplace_back(panels.back());
        }
        for (int i = 0; i < cars; ++i) {
            cars_.push_back(&scene.create_object(kCarNames[static_cast<std::size_t>(i)]));
            features.push_back(&scene.create_object("Feature" + std::to_string(i)));
            menu->Cars.emplace_back(cars_.back());
            menu->Features.emplace_back(features.back());
        }
        for (int i = 0; i < purchase_entries; ++i) {
            buy.push_back(&scene.create_object("Buy" + std::to_string(i)));
            locks.push_back(&scene.create_object("Lock" + std::to_string(i)));
            shop->Nexting.emplace_back(buy.back());
            shop->Lockeds.emplace_back(locks.back());
            shop->Database.push_back(OwnershipKey(i));
            shop->Prices.push_back(kCarPrices[static_cast<std::size_t>(i)]);
        }
        for (const char* name : {"Bought", "Refused"}) {
            auto& source = scene.create_object(name).add_component<dl::AudioSource>();
            source.clip = name == std::string("Bought") ? "purchase" : "refusal";
            sounds.push_back(&source);
            shop->Audios.emplace_back(&source);
        }
    }

    void frames(int n = 1) { world.frames(n); }
    int money() const { return store.get_int("Cashing"); }
    bool owned(int car) const { return store.get_int(OwnershipKey(car)) == 1; }
    // The cars (or feature objects) shown, by number.
    static std::vector<int> Shown(const std::vector<dl::GameObject*>& objects) {
        std::vector<int> out;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->active_self()) out.push_back(static_cast<int>(i));
        return out;
    }

    dl::PreferenceStore store;
    dl::test::EngineWorld world{{"audio"}};
    dl::Engine& engine = world.engine;
    MainMenu* menu = nullptr;
    CaringLockedSystem* shop = nullptr;
    dl::Text* money_label = nullptr;
    dl::Text* header_label = nullptr;
    std::vector<dl::GameObject*> panels, cars_, features, buy, locks;
    std::vector<dl::AudioSource*> sounds;
    dl::test::LogCapture log_capture;
    std::vector<std::string>& log = log_capture.lines;
};
