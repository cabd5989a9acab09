/*
 * Gives tests a car and its shop that are built on request: open() resets the scene, creates the
 * objects and wires both components without stepping a frame. A test can therefore write stored
 * values before open(), and call it again for a later visit with the same store. The raw pointers
 * and lists refer to the scene built last, so anything copied from them before another open() is
 * stale. The wheel meshes and the store belong to the fixture and outlast each scene.
 */
#pragma once
// One car's looks built in code: a painted body, four wheels and seven wheel models (each its own
// mesh and colour), seven spoilers, hoods and roof parts, a neon strip, a glass pane, the chassis
// and the two stance sliders, all wired to a ModificationSelectedSystem with keys of its own; and
// the car's shop, a ModificationLockedSystem with its 35 items, overlays, prices and sounds. A
// memory-only store, key J, log lines collected.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "content/Mesh.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "garage/ModificationLockedSystem.h"
#include "garage/ModificationSelectedSystem.h"
#include "prefs/PreferenceStore.h"
#include "render/MeshRenderer.h"
#include "ui/Slider.h"

#include "kit/EngineWorld.h"
#include "kit/FreshInput.h"
#include "kit/LogCapture.h"

// The position is the look number: open() puts entry n into the field Database n, so entry 4, the
// hood, goes to Database4.
inline const std::array<std::string, 7> kLookKeys{"T Paint", "T Wheels", "T Spoiler", "T Neon", "T Hood", "T Roof", "T Glass"};
inline const std::string kHeightKey = "T Height";
inline const std::string kTiltKey = "T Tilt";
inline std::string ItemKey(int item) { return "T Item " + std::to_string(item); }
// Each item has its own price, from 100 for item 0 to 440 for item 34, so a charge shows which
// item was paid for.
inline int ItemPrice(int item) { return 100 + 10 * item; }

class LooksTest : public testing::Test {
protected:
    // The store becomes current before open() adds any component, so the components work on this
    // store from the start.
    LooksTest() { store.make_current(); }

    // Builds the car in a scene of that name ("Garage", or a map).
    void open(const std::string& scene_name = "Garage") {
        dl::Scene& scene = engine.reset_scene(scene_name);
        wheel_models.clear();
        // The lists outlive the scene, so without clearing, a second open() would leave the old
        // scene's pointers in front of the new ones and shift each index.
        for (auto* list : {&spoilers, &hoods, &roofs, &locks}) list->clear();
        sounds.clear();
        car = &scene.create_object("Car");
        looks = &car->add_component<ModificationSelectedSystem>();
        body = &Part(scene, "Body");
        neon = &Part(scene, "Neon");
        glass = &Part(scene, "Glass");
        chassis = &scene.create_object("Shell");
        looks->BodyModels = {body->game_object()};
        looks->NeonModels = {neon->game_object()};
        looks->CamModels = {glass->game_object()};
        looks->ChassisModels = {chassis};
        for (int i = 0; i < 4; ++i) {
            wheel_models.push_back(&Part(scene, "Wheel" + std::to_string(i)));
            looks->WheelsModels.emplace_back(wheel_models.back()->game_object());
        }
        for (int v = 0; v < 7; ++v) {
            dl::MeshRenderer& model = Part(scene, "WheelModel" + std::to_string(v));
            // A mesh of its own per variant lets a test tell by pointer which model a wheel has
            // taken.
            model.mesh.mesh = wheel_meshes[static_cast<std::size_t>(v)];
            // The red part grows with the variant, 0.3 for variant 3, so the colour identifies the
            // model too.
            model.set_color({0.1f * static_cast<float>(v), 0.5f, 0.5f, 1});
            // The wheel models start hidden, while the spoilers, hoods and roof parts below are
            // not switched off here; a selection has to hide the unwanted ones itself.
            model.game_object().set_active(false);
            looks->WheelsPrefabs.emplace_back(model.game_object());
            // The tuples carry pointers, so the loop fills the real lists and not copies. Each
            // object goes into the test's list and the component's field together, which keeps
            // variant v at index v in both.
            for (auto [list, field, name] : {std::tuple{&spoilers, &looks->SpoilerModels, "Spoiler"},
                                             std::tuple{&hoods, &looks->HoodModels, "Hood"},
                                             std::tuple{&roofs, &looks->RoofModels, "Roof"}}) {
                list->push_back(&scene.create_object(name + std::to_string(v)));
                field->emplace_back(list->back());
            }
        }
        looks->Database0 = kLookKeys[0];
        looks->Database1 = kLookKeys[1];
        looks->Database2 = kLookKeys[2];
        looks->Database3 = kLookKeys[3];
        looks->Database4 = kLookKeys[4];
        looks->Database5 = kLookKeys[5];
        looks->Database6 = kLookKeys[6];
        // Height comes first and tilt second, the same order in which the sliders are added below.
        looks->Database7 = {kHeightKey, kTiltKey};
        for (int i = 0; i < 2; ++i) {
            auto& slider = scene.create_object(i == 0 ? "Height" : "Tilt").add_component<dl::Slider>();
            // Both ranges are centred on 0, with height going 0.2 and tilt 8 either way.
            slider.min_value = i == 0 ? -0.2f : -8.0f;
            slider.max_value = i == 0 ? 0.2f : 8.0f;
            sliders[static_cast<std::size_t>(i)] = &slider;
            looks->Sliders.emplace_back(&slider);
        }
        dl::GameObject& shop_object = scene.create_object("Shop");
        shop = &shop_object.add_component<ModificationLockedSystem>();
        shop->Modifications = car;
        // Emptied first so that item n lands at index n whatever entries the component starts
        // with.
        shop->Database.clear();
        shop->Prices.clear();
        shop->Audios.clear();
        // Overlay, key and price are added in one step because the shop pairs them by index.
        for (int n = 0; n < 35; ++n) {
            locks.push_back(&scene.create_object("Lock" + std::to_string(n)));
            shop->Lockeds.emplace_back(locks.back());
            shop->Database.push_back(ItemKey(n));
            shop->Prices.push_back(ItemPrice(n));
        }
        // The order matters: index 0 is the purchase sound and index 1 the refusal, in the shop's
        // list as in the test's.
        for (const char* name : {"Bought", "Refused"}) {
            auto& source = scene.create_object(name).add_component<dl::AudioSource>();
            source.clip = std::string(name) == "Bought" ? "purchase" : "refusal";
            sounds.push_back(&source);
            shop->Audios.emplace_back(&source);
        }
    }

    void frames(int n = 1) { world.frames(n); }
    // True when part v is active and the others are not. With v = -1 it asks that none be shown,
    // and an empty list passes for any v.
    static bool Shown(const std::vector<dl::GameObject*>& parts, int v) {
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (parts[static_cast<std::size_t>(i)]->active_self() != (i == v)) return false;
        return true;
    }

    // Declared before the world and so destroyed after it: the store is still there while the
    // scene's components are torn down.
    dl::PreferenceStore store;
    dl::test::FreshInput fresh_input;
    dl::test::EngineWorld world{{"audio"}};
    dl::Engine& engine = world.engine;
    // Made once per fixture rather than in open(), so a mesh pointer still compares equal after
    // the car is built again.
    std::array<std::shared_ptr<const dl::Mesh>, 7> wheel_meshes{
        std::make_shared<dl::Mesh>(), std::make_shared<dl::Mesh>(), std::make_shared<dl::Mesh>(), std::make_shared<dl::Mesh>(),
        std::make_shared<dl::Mesh>(), std::make_shared<dl::Mesh>(), std::make_shared<dl::Mesh>()};
    dl::GameObject* car = nullptr;
    ModificationSelectedSystem* looks = nullptr;
    ModificationLockedSystem* shop = nullptr;
    dl::MeshRenderer* body = nullptr;
    dl::MeshRenderer* neon = nullptr;
    dl::MeshRenderer* glass = nullptr;
    dl::GameObject* chassis = nullptr;
    std::array<dl::Slider*, 2> sliders{};
    std::vector<dl::MeshRenderer*> wheel_models;
    std::vector<dl::GameObject*> spoilers, hoods, roofs, locks;
    std::vector<dl::AudioSource*> sounds;
    dl::test::LogCapture log_capture;
    // Refers to the collector's own lines, so it is up to date without being fetched again.
    std::vector<std::string>& log = log_capture.lines;

private:
    static dl::MeshRenderer& Part(dl::Scene& scene, const std::string& name) {
        return scene.create_object(name).add_component<dl::MeshRenderer>();
    }
};
