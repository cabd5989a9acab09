// The shipped looks: every car in the garage and every map car carries its own look with its own
// keys and seven variants of every part, every car's tuning sells 35 items of that car, and the
// parts stand on the body: not sunk into it, not floating above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "GarageWorld.h"
#include "content/Mesh.h"
#include "core/GameObject.h"
#include "garage/Features.h"
#include "garage/ModificationLockedSystem.h"
#include "garage/ModificationSelectedSystem.h"
#include "render/MeshRenderer.h"
#include "world/content_world.h"

namespace {

class ShippedLooks : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use menu without
    // checking it again.
    void SetUp() override {
        auto load = game.load("Garage");
        ASSERT_TRUE(load->done) << load->error;
        dl::GameObject* go = game.engine.scene().find("Menu");
        ASSERT_NE(go, nullptr);
        menu = go->get_component<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    content_world::Game game{content_world::real_content()};
    MainMenu* menu = nullptr;
};

TEST_F(ShippedLooks, EveryGarageCarHasItsOwnKeysItsSevenVariantsAndItsShop) {
    // One set for all cars and all kinds of key: insert() reports false for a repeat, so a clash
    // between a look key of one car and an item key of another is found too. Each car adds 7 + 2 +
    // 35 = 44 keys.
    std::set<std::string> keys;
    for (std::size_t i = 0; i < menu->Cars.size(); ++i) {
        dl::GameObject& car = *menu->Cars[i];
        auto* looks = car.get_component<ModificationSelectedSystem>();
        ASSERT_NE(looks, nullptr) << car.name();
        for (const auto* parts : {&looks->WheelsPrefabs, &looks->SpoilerModels, &looks->HoodModels, &looks->RoofModels}) {
            // The count includes the "none" variant, which is an object without a renderer, so
            // even that entry must not be null.
            ASSERT_EQ(parts->size(), 7u) << car.name();
            for (const auto& part : *parts) EXPECT_TRUE(part) << car.name();
        }
        EXPECT_FALSE(looks->BodyModels.empty());
        EXPECT_FALSE(looks->NeonModels.empty());
        EXPECT_FALSE(looks->CamModels.empty());
        // Sizes are asserted before the entries are indexed; a short list then ends the test
        // instead of reading past its end.
        ASSERT_EQ(looks->Sliders.size(), 2u);
        EXPECT_TRUE(looks->Sliders[0] && looks->Sliders[1]) << car.name();
        // KeyOf covers looks 0 to 6. The stance has two keys in a list of its own, so these are
        // added separately below.
        for (int k = 0; k < 7; ++k) EXPECT_TRUE(keys.insert(looks->KeyOf(k)).second) << looks->KeyOf(k);
        ASSERT_EQ(looks->Database7.size(), 2u);
        for (const std::string& key : looks->Database7) EXPECT_TRUE(keys.insert(key).second) << key;
        // The first-run presets write the stance of cars 0..2 under these names.
        EXPECT_EQ(looks->Database7[0], "UpDowning " + std::to_string(i));
        EXPECT_EQ(looks->Database7[1], "LeftRighting " + std::to_string(i));

        ASSERT_TRUE(menu->Features[i]);
        auto* shop = menu->Features[i]->get_component_in_children<ModificationLockedSystem>(true);
        auto* tabs = menu->Features[i]->get_component_in_children<Features>(true);
        ASSERT_TRUE(shop && tabs) << car.name();
        // Compared by address: a shop wired to another car would have the right shape and still
        // save the wrong car's looks.
        EXPECT_EQ(shop->Modifications.get(), &car) << "a car's shop saves that car's looks";
        ASSERT_EQ(shop->Database.size(), 35u);
        ASSERT_EQ(shop->Lockeds.size(), 35u);
        ASSERT_EQ(shop->Prices.size(), 35u);
        for (int n = 0; n < 35; ++n) {
            EXPECT_TRUE(keys.insert(shop->Database[static_cast<std::size_t>(n)]).second) << shop->Database[static_cast<std::size_t>(n)];
            EXPECT_TRUE(shop->Lockeds[static_cast<std::size_t>(n)]) << n;
            // A price of 0 would pass for a valid entry, so it is ruled out along with negative
            // ones.
            EXPECT_GT(shop->Prices[static_cast<std::size_t>(n)], 0) << n;
        }
        ASSERT_EQ(tabs->ModificationPages.size(), 7u);
        for (const auto& page : tabs->ModificationPages) EXPECT_TRUE(page);
    }
}

// What is chosen in the garage is stored under these keys, so a map car with a different key would
// not show the choice.
TEST_F(ShippedLooks, EveryMapCarUsesTheKeysOfItsGarageCar) {
    for (std::size_t i = 0; i < menu->Cars.size(); ++i) {
        const auto* shown = menu->Cars[i]->get_component<ModificationSelectedSystem>();
        ASSERT_NE(shown, nullptr);
        // The cars share one scene, so each is placed 50 units further along z: car 3 stands at z
        // = 150.
        dl::GameObject* spawned = game.engine.instantiate("cars/Car" + std::to_string(i), {0, 50, 50.0f * static_cast<float>(i)},
                                                          dl::Quat::identity());
        ASSERT_NE(spawned, nullptr);
        auto* looks = spawned->get_component<ModificationSelectedSystem>();
        ASSERT_NE(looks, nullptr) << i;
        for (int k = 0; k < 7; ++k) EXPECT_EQ(looks->KeyOf(k), shown->KeyOf(k)) << i;
        EXPECT_EQ(looks->Database7, shown->Database7);
        EXPECT_TRUE(looks->Sliders.empty()) << "a map car has no sliders";
    }
}

// ---- the parts stand on the body ----

// The highest point of the body mesh straight below (x, z), in the body's frame, if any.
std::optional<float> BodyTopAt(const dl::Mesh& body, float x, float z) {
    // Stays empty when no triangle covers the point, which the caller must tell apart from a
    // height of 0.
    std::optional<float> top;
    // The condition t + 2 < size leaves out an incomplete last triple and also handles an empty
    // index list.
    for (std::size_t t = 0; t + 2 < body.indices.size(); t += 3) {
        const dl::Vec3 a = body.vertices[body.indices[t]].position, b = body.vertices[body.indices[t + 1]].position,
                       c = body.vertices[body.indices[t + 2]].position;
        // Barycentric test in the x-z plane.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // d is twice the signed area of the triangle seen from above. A vertical triangle has
        // almost none there, and dividing by it would give useless weights.
        if (std::abs(d) < 1e-9f) continue;
        // The weights say how near the point is to each corner. For a (0, 0), b (1, 0), c (0, 1)
        // in x and z, d is 1, and the point (0.25, 0.25) gets u = 0.5, v = 0.25 and w = 0.25.
        // Dividing by the signed d makes the result independent of the winding order.
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float w = 1 - u - v;
        // The small allowance keeps a point on a shared edge from being missed by both triangles
        // through rounding.
        if (u < -1e-5f || v < -1e-5f || w < -1e-5f) continue;
        // Corner heights 1, 2 and 4 with the weights 0.5, 0.25 and 0.25 give 0.5 + 0.5 + 1 = 2.
        const float y = u * a.y + v * b.y + w * c.y;
        // Several layers can lie over one point, such as floor and roof; the highest is the one a
        // part rests on.
        if (!top || y > *top) top = y;
    }
    return top;
}

TEST_F(ShippedLooks, SpoilersHoodsAndRoofPartsSitOnTheBody) {
    int checked = 0;
    for (std::size_t i = 0; i < menu->Cars.size(); ++i) {
        dl::GameObject& car = *menu->Cars[i];
        const auto* looks = car.get_component<ModificationSelectedSystem>();
        ASSERT_NE(looks, nullptr);
        const dl::Transform* shell = car.transform().find("Chassis/Shell");
        ASSERT_NE(shell, nullptr);
        const dl::Transform* body_object = shell->find("Body");
        ASSERT_NE(body_object, nullptr);
        const dl::Mesh* body = body_object->game_object().get_component<dl::MeshRenderer>()->mesh.get();
        ASSERT_NE(body, nullptr);
        for (const auto* parts : {&looks->SpoilerModels, &looks->HoodModels, &looks->RoofModels}) {
            for (const auto& part : *parts) {
                const auto* renderer = part->get_component<dl::MeshRenderer>();
                if (!renderer) continue;  // "none"
                const dl::Mesh& mesh = *renderer->mesh.get();
                // The local position is used below as a point in the body mesh's frame, so the
                // check relies on the parts and the body sharing one frame.
                const dl::Vec3 at = part->transform().local_position();
                // The base's middle is where the part stands; across its width the highest body
                // point under it must be the base: lower leaves it floating, higher buries it.
                float highest = -1e9f;
                // Nine samples from edge to edge: a part from -0.4 to 0.4 is probed every 0.1. All
                // of them lie at the part's own z, so its length is not examined.
                for (int s = 0; s <= 8; ++s) {
                    const float x = mesh.bounds_min.x + (mesh.bounds_max.x - mesh.bounds_min.x) * static_cast<float>(s) / 8;
                    // A sample beside the body adds nothing. If all nine miss, highest keeps its
                    // huge negative start and the comparison below fails.
                    if (auto y = BodyTopAt(*body, at.x + x, at.z)) highest = std::max(highest, *y);
                }
                // With the mesh's lowest point at 0, the part's position is the height of its
                // base, which the next check depends on.
                EXPECT_NEAR(mesh.bounds_min.y, 0.0f, 1e-4f) << part->path() << " stands on its own base";
                EXPECT_NEAR(highest, at.y, 0.015f) << part->path();
                ++checked;
            }
        }
    }
    // Guards against passing because parts were skipped. Twelve cars with three lists of seven
    // give 252 entries, of which more than 180 must have been measured.
    EXPECT_GT(checked, 12 * 15) << "most variants are parts";
}

}  // namespace
