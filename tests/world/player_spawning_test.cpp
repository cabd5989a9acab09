/*
 * Checks how PlayingEggs picks a car from the stored "Playing" number, makes it at the spawner and
 * moves it to the start marker a fifth of a second of game time later. Spawning holds the shared
 * set-up: a store, an engine with physics, a content source that records each car it makes, and a
 * log capture. A test stores its preferences first, because the car is made as soon as level()
 * returns. It then runs time forward and compares the car's place, the made list and the log
 * lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "physics/PrimitiveColliders.h"
#include "physics/RigidBody.h"
#include "prefs/PreferenceStore.h"
#include "world/PlayingEggs.h"

#include "kit/Cases.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

namespace {

// Car templates "Car0".."Car4": a body tagged "Player", floating (no gravity) so that its
// motion shows whether the placement touched it.
class CarTemplates final : public dl::ContentSource {
public:
    // Names in the order they were made. A name is added after the check for unknown templates, so
    // a refused one leaves no entry.
    std::vector<std::string> made;
    bool has_scene(std::string_view) const override { return false; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override { return nullptr; }
    dl::GameObject& instantiate(dl::Scene& scene, std::string_view name, dl::Transform* parent) override {
        // Any other name throws, which is how a test gets a template that cannot be made.
        if (name != "Car0" && name != "Car1" && name != "Car2" && name != "Car3" && name != "Car4")
            throw std::runtime_error("no template \"" + std::string(name) + "\"");
        made.emplace_back(name);
        dl::GameObject& car = scene.create_object(std::string(name), parent);
        car.set_tag("Player");
        // A turn of 45 degrees that the spawner has to replace. If it were kept, the rotation
        // check in SelectedCar would see cos(22.5°), about 0.92, instead of 1.
        car.transform().set_rotation(dl::quat_from_euler(0, 45, 0));  // the template's own pose
        car.add_component<dl::BoxCollider>().size = {1.8f, 1, 4};
        auto& body = car.add_component<dl::RigidBody>();
        body.mass = 1000;
        body.use_gravity = false;
        // Without angular drag a spin set by a test keeps its value, so any change to it would
        // come from the placement.
        body.angular_drag = 0;
        return car;
    }
    dl::GameObject& clone(dl::Scene&, const dl::GameObject&, dl::Transform*) override {
        throw std::runtime_error("no clones");
    }
};

constexpr dl::Vec3 kSpawner{10, 1, 20};
// About 286 units from the spawner, so a car close to one point cannot pass for a car at the
// other.
constexpr dl::Vec3 kMarker{-50, 2, 300};

class Spawning : public testing::Test {
protected:
    // Both must be in place before a spawner is created: it reads the stored choice and asks the
    // content for its car at once.
    Spawning() {
        store.make_current();
        engine.set_content(&content);
    }

    // The level: a start marker, then the spawner, created as content creates them.
    PlayingEggs& level(dl::Vec3 marker_euler = {0, 90, 0}) {
        dl::Scene& s = engine.scene();
        marker = &s.create_object("Start");
        marker->transform().set_position(kMarker);
        marker->transform().set_euler_angles(marker_euler);
        dl::GameObject& go = s.create_object("Spawn");
        go.transform().set_position(kSpawner);
        // The batch holds back the component's start until it goes out of scope at the return. By
        // then Player and Reseting are filled in; without it the spawner would start with an empty
        // list.
        dl::Scene::Batch batch(s);
        auto& eggs = go.add_component<PlayingEggs>();
        eggs.Player = {"Car0", "Car1", "Car2"};
        eggs.Reseting = &marker->transform();
        return eggs;
    }
    dl::GameObject* car() const { return dl::find_with_tag("Player"); }
    void run_seconds(float s) { world.run_seconds(s); }
    int cars() const {
        return static_cast<int>(engine.scene().find_all_with_tag("Player").size());
    }

    dl::PreferenceStore store;
    dl::test::EngineWorld world{{"physics"}};
    // A reference into the world above, so it has to be declared after it. The log reference below
    // depends on log_capture in the same way.
    dl::Engine& engine = world.engine;
    CarTemplates content;
    dl::GameObject* marker = nullptr;
    dl::test::LogCapture log_capture;
    std::vector<std::string>& log = log_capture.lines;
};

struct StoredCar {
    // Empty means that the key is never written, which is a different case from a stored 0 even
    // though both lead to Car0.
    std::optional<int> playing;
    const char* made;
    friend std::ostream& operator<<(std::ostream& os, const StoredCar& c) {
        if (c.playing) return os << "playing " << *c.playing;
        return os << "nothing stored";
    }
};

// Spawning is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class SelectedCar : public Spawning, public testing::WithParamInterface<StoredCar> {};

TEST_P(SelectedCar, IsMadeAtTheSpawnerBeforeTheFirstFrame) {
    const StoredCar c = GetParam();
    if (c.playing) store.set_int("Playing", *c.playing);
    level();
    // No frame has run yet, so this also proves that the car is made during set-up and that just
    // one template was asked for.
    ASSERT_EQ(content.made, std::vector<std::string>{c.made});
    dl::GameObject* made = car();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), c.made);
    EXPECT_EQ(made->transform().parent(), nullptr);
    EXPECT_NEAR(distance(made->transform().position(), kSpawner), 0, 1e-5f);
    EXPECT_NEAR(dot(made->transform().rotation(), dl::Quat::identity()), 1, 1e-6f) << "faces world forward";
    EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SelectedCar,
                         testing::Values(StoredCar{std::nullopt, "Car0"}, StoredCar{0, "Car0"}, StoredCar{1, "Car1"},
                                         StoredCar{2, "Car2"}),
                                         dl::test::case_name);

class UnknownCar : public Spawning, public testing::WithParamInterface<int> {};

// level() gives three cars and no Database, so a number outside 0 to 2 has no car to fall back on.
TEST_P(UnknownCar, LogsOneLineAndMakesNothing) {
    store.set_int("Playing", GetParam());
    level();
    // One second is well past the placement delay, so the log also shows that the wait for a car
    // to place adds no second line.
    run_seconds(1);
    EXPECT_TRUE(content.made.empty());
    EXPECT_EQ(cars(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("PlayingEggs.Player[" + std::to_string(GetParam()) + "]"), std::string::npos) << log[0];
}

// 3 is the first index past the end of the list, -1 lies below it and 1000 is far beyond it.
INSTANTIATE_TEST_SUITE_P(Table, UnknownCar, testing::Values(3, -1, 1000),
dl::test::case_name);

// The map's spawner with the shop's ownership keys: a car the player has not bought is never
// made; the first car the player owns comes instead.
struct OwnedCase : dl::test::Named {
    int playing;
    const char* key;  // set to `value` beforehand (nullptr: nothing stored)
    int value;
    const char* made;
    bool said;        // one line names the car given up
};

class OwnedCar : public Spawning, public testing::WithParamInterface<OwnedCase> {};

// Here Database is filled in, and that changes the outcome for a bad choice: the spawner falls
// back to a car the player owns instead of making nothing.
TEST_P(OwnedCar, OnlyACarThePlayerOwnsIsMade) {
    const OwnedCase c = GetParam();
    store.set_int("Playing", c.playing);
    if (c.key) store.set_int(c.key, c.value);
    dl::GameObject& go = engine.scene().create_object("Spawn");
    {
        // The inner block ends the batch, and so starts the spawner, before the checks below. No
        // marker is needed because no frame is run.
        dl::Scene::Batch batch(engine.scene());
        auto& eggs = go.add_component<PlayingEggs>();
        eggs.Player = {"Car0", "Car1", "Car2", "Car3", "Car4"};
        eggs.Database = {"Car0", "Car1", "Car2", "Car3", "Car4"};
    }
    // The whole list is compared, so a refused car that was made first and then replaced would
    // fail too.
    ASSERT_EQ(content.made, std::vector<std::string>{c.made});
    // Falling back must not overwrite the choice: with 4 stored and Car0 made, "Playing" still
    // reads 4.
    EXPECT_EQ(store.get_int("Playing"), c.playing) << "the saved choice is left as it is";
    if (!c.said) {
        // The message is evaluated just when the check fails, so log[0] is not read from an empty
        // list.
        EXPECT_TRUE(log.empty()) << log[0];
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("car " + std::to_string(c.playing) + " (\"Playing\") is not owned"), std::string::npos) << log[0];
}

// Car 4 falls back to Car0 although Car3 is bought, because the search takes the first owned car
// in list order. A key counts as owned at 1 and not at 2. The numbers 40 and -1 lie outside the
// five cars and are treated like a car that is not owned.
INSTANTIATE_TEST_SUITE_P(Table, OwnedCar, testing::Values(
    OwnedCase{{"FreeCarWithNoKeyStored"}, 2, nullptr, 0, "Car2", false},
    OwnedCase{{"BoughtCar"}, 3, "Car3", 1, "Car3", false},
    OwnedCase{{"CarNotBought"}, 4, "Car3", 1, "Car0", true},
    OwnedCase{{"KeyHoldingTwoIsNotOwned"}, 3, "Car3", 2, "Car0", true},
    OwnedCase{{"CarPastTheList"}, 40, nullptr, 0, "Car0", true},
    OwnedCase{{"NegativeCar"}, -1, nullptr, 0, "Car0", true}),
    dl::test::case_name);

// The exception from instantiate() must not escape the spawner. It becomes one log line with the
// template's name, and the half second afterwards adds no other.
TEST_F(Spawning, ATemplateThatCannotBeMadeIsReportedAndLeavesNoCar) {
    dl::GameObject& go = engine.scene().create_object("Spawn");
    {
        dl::Scene::Batch batch(engine.scene());
        go.add_component<PlayingEggs>().Player = {"Missing"};
    }
    run_seconds(0.5f);
    EXPECT_EQ(cars(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Missing"), std::string::npos) << log[0];
}

// The spawner is switched off and on again after the placement is over; being enabled a second
// time must not make a second car.
TEST_F(Spawning, TheCarIsMadeOnlyOnce) {
    PlayingEggs& eggs = level();
    run_seconds(0.5f);
    eggs.game_object().set_active(false);
    run_seconds(0.1f);
    eggs.game_object().set_active(true);
    run_seconds(0.5f);
    EXPECT_EQ(content.made.size(), 1u);
    EXPECT_EQ(cars(), 1);
}

// The two readings are at 0.18 s and 0.23 s, on either side of the 0.2 s delay with a few frames
// to spare.
TEST_F(Spawning, TheCarMovesToTheMarkerAfterAFifthOfASecond) {
    level({0, 90, 0});
    run_seconds(0.18f);
    EXPECT_NEAR(distance(car()->transform().position(), kSpawner), 0, 1e-4f) << "still at the spawner";
    run_seconds(0.05f);
    EXPECT_NEAR(distance(car()->transform().position(), kMarker), 0, 1e-4f);
    EXPECT_NEAR(car()->transform().euler_angles().y, 90, 1e-3f);
}

// At half speed, 0.35 s of running is 0.175 s of game time, still short of 0.2. Another 0.1 s
// brings it to 0.225 and the car has moved.
TEST_F(Spawning, TheWaitIsInGameTime) {
    level();
    engine.set_time_scale(0.5f);
    run_seconds(0.35f);
    EXPECT_NEAR(distance(car()->transform().position(), kSpawner), 0, 1e-4f);
    run_seconds(0.1f);
    EXPECT_NEAR(distance(car()->transform().position(), kMarker), 0, 1e-4f);
}

struct MarkerCase {
    dl::Vec3 euler;
    // The heading expected of the car, in degrees. Pitch and roll of the marker are dropped: (20,
    // 135, 15) gives a plain turn of 135.
    float yaw;
    friend std::ostream& operator<<(std::ostream& os, const MarkerCase& c) {
        return os << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
};

class TiltedMarker : public Spawning, public testing::WithParamInterface<MarkerCase> {};

TEST_P(TiltedMarker, StillGivesAnUprightCarWithTheMarkersHeading) {
    const MarkerCase c = GetParam();
    level(c.euler);
    run_seconds(0.25f);
    const dl::Transform& t = car()->transform();
    EXPECT_NEAR(dot(t.up(), dl::Vec3::up()), 1, 1e-5f);
    const dl::Quat expected = dl::quat_from_euler(0, c.yaw, 0);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(dot(t.rotation(), expected)), 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, TiltedMarker,
                         testing::Values(MarkerCase{{0, 0, 0}, 0}, MarkerCase{{0, 250, 0}, 250},
                                         MarkerCase{{30, 70, 0}, 70}, MarkerCase{{0, 70, -25}, 70},
                                         MarkerCase{{20, 135, 15}, 135}),
                                         dl::test::case_name);

TEST_F(Spawning, ThePlacementLeavesTheCarsMotionAlone) {
    level();
    dl::RigidBody* body = car()->get_component<dl::RigidBody>();
    // The motion is set while the car still waits at the spawner, so the placement happens with
    // the car already moving.
    run_seconds(0.05f);
    body->set_velocity({3, 0, 4});
    body->set_angular_velocity({0, 0.5f, 0});
    run_seconds(0.3f);
    // The car drifts on at 5 units/s for about 0.15 s after it is placed, some 0.75 units, so the
    // check allows 5 units instead of an exact match.
    ASSERT_LT(distance(car()->transform().position(), kMarker), 5.0f) << "placed";
    EXPECT_NEAR(distance(body->velocity(), dl::Vec3{3, 0, 4}), 0, 1e-3f);
    EXPECT_NEAR(distance(body->angular_velocity(), dl::Vec3{0, 0.5f, 0}), 0, 1e-3f);
}

TEST_F(Spawning, ACarThatTurnsUpLateIsStillPlaced) {
    // Index 5 is outside the three cars, so none is made and the wait runs out with nothing to
    // place.
    store.set_int("Playing", 5);
    level();
    run_seconds(0.5f);
    dl::GameObject& late = engine.scene().create_object("Late");
    late.set_tag("Player");
    // A single frame is enough: the spawner is still looking for an object tagged "Player", and
    // takes one it did not make itself.
    engine.frame(1 / 60.f);
    EXPECT_NEAR(distance(late.transform().position(), kMarker), 0, 1e-4f);
}

TEST_F(Spawning, WithoutAStartMarkerTheCarStaysAndOneLineSaysWhy) {
    PlayingEggs& eggs = level();
    // The marker goes before the delay is over. The reference to it then reads as empty, and the
    // spawner has to notice that when it comes to place the car.
    engine.destroy(*marker);
    run_seconds(0.5f);
    EXPECT_TRUE(eggs.Reseting.empty());
    EXPECT_NEAR(distance(car()->transform().position(), kSpawner), 0, 1e-4f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Reseting"), std::string::npos);
}

// Content and saved scenes reach these members by name and kind, so renaming a field or the
// routine has to fail here.
TEST(SpawnerRegistry, NamesItsFieldsAndRoutine) {
    const dl::TypeInfo* t = dl::Registry::instance().find("PlayingEggs");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->field("Player"), nullptr);
    ASSERT_NE(t->field("Reseting"), nullptr);
    EXPECT_EQ(t->field("Player")->kind, "array<template>");
    EXPECT_EQ(t->field("Reseting")->kind, "ref<Transform>");
    EXPECT_NE(t->routine("Poz"), nullptr);
}

}  // namespace
