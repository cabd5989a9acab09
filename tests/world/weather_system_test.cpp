/*
 * Runs WeatherSystem in small levels built by hand and checks which objects it switches, in what
 * order, and where it puts the effects. A test calls level() first, since `system` is null until
 * then, may alter the level, runs frames in `world` and reads the states back through the
 * fixture's helpers. The six weather objects report their switches into one shared list, and the
 * log capture collects what the system complains about.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "physics/PrimitiveColliders.h"
#include "physics/RigidBody.h"
#include "world/WeatherSystem.h"

#include "kit/Cases.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

namespace {

// Notes every switch of its object, so a test sees the order the six were written in.
class SwitchNotes final : public dl::Behaviour {
public:
    // Stays null until child() sets it, and a switch that comes before then is dropped. The list
    // must outlive the object, because switching off during teardown also writes to it.
    std::vector<std::string>* notes = nullptr;
    void on_enable() override {
        if (notes) notes->push_back(game_object().name() + " on");
    }
    void on_disable() override {
        if (notes) notes->push_back(game_object().name() + " off");
    }
};

constexpr dl::Vec3 kCar{12, 3, -40};
// Far from kCar on all three axes, so an effect that was left alone cannot be mistaken for one
// hung over the car.
constexpr dl::Vec3 kEffectsAuthoredAt{100, 50, 100};

// A level with the player car, the weather and its six objects, authored as `audios` and
// `prefabs` say.
class Weather : public testing::Test {
protected:
    // Builds the level once per test. The system finds its objects by list position: Audio0 to
    // Audio3 in Audios, then Snow at 0 and Rain at 1 in Prefabs. With `with_car` false nothing
    // carries the "Player" tag, and a test can add a car later with make_car.
    void level(const std::string& weather, std::array<bool, 4> audios = {false, true, false, true},
               std::array<bool, 2> prefabs = {true, false}, bool with_car = true) {
        dl::Scene& s = world.scene();
        if (with_car) make_car(kCar);
        dl::GameObject& root = s.create_object("Weather");
        // The batch lasts until the function returns, so the weather name and both lists are
        // filled in within its scope.
        dl::Scene::Batch batch(s);
        system = &root.add_component<WeatherSystem>();
        system->Weather = weather;
        for (int i = 0; i < 4; ++i) system->Audios.emplace_back(&child(root, "Audio" + std::to_string(i), audios[i]));
        for (int i = 0; i < 2; ++i) {
            dl::GameObject& fx = child(root, i == 0 ? "Snow" : "Rain", prefabs[i]);
            fx.transform().set_position(kEffectsAuthoredAt);
            // The turn is there to be kept: following the car should change an effect's position
            // and leave its rotation alone.
            fx.transform().set_euler_angles({0, 30, 0});
            system->Prefabs.emplace_back(&fx);
        }
    }
    dl::GameObject& make_car(dl::Vec3 at) {
        dl::GameObject& car = world.scene().create_object("Car");
        car.set_tag("Player");
        car.transform().set_position(at);
        return car;
    }
    dl::GameObject& child(dl::GameObject& root, const std::string& name, bool active) {
        dl::GameObject& go = world.scene().create_object(name, &root.transform());
        // The recorder is attached before the authored state is set, so building a level can
        // itself leave entries in `notes`. A test that checks the order has to clear them first.
        go.add_component<SwitchNotes>().notes = &notes;
        go.set_active(active);
        return go;
    }
    std::array<bool, 4> audios() const {
        std::array<bool, 4> out{};
        for (int i = 0; i < 4; ++i) out[i] = system->Audios[i]->active_self();
        return out;
    }
    std::array<bool, 2> prefabs() const { return {system->Prefabs[0]->active_self(), system->Prefabs[1]->active_self()}; }
    dl::Transform& effect(int i) const { return system->Prefabs[i]->transform(); }

    // Declared before `world`, so it is built earlier and destroyed later, and is there for the
    // world's whole life.
    dl::test::LogCapture log;
    std::vector<std::string> notes;  // before the world, which notes its objects' last switches
    dl::test::EngineWorld world{{"physics"}};
    WeatherSystem* system = nullptr;
};

// One row: the weather name, then the states and effect position expected after a few frames. Rows
// whose name is not recognised expect the authored states back unchanged.
struct WeatherCase : dl::test::Named {
    const char* weather;
    std::array<bool, 4> audios;
    std::array<bool, 2> prefabs;
    int effect;  // the prefab placed over the car, or -1
    float height;
};

// The authored states every case starts from: each one the opposite of some weather's.
constexpr std::array<bool, 4> kAuthoredAudios{false, true, false, true};
constexpr std::array<bool, 2> kAuthoredPrefabs{true, false};

// Weather already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class WeatherTable : public Weather, public testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTable, SetsItsSixObjectsAndHangsItsEffectOverTheCar) {
    const WeatherCase c = GetParam();
    level(c.weather, kAuthoredAudios, kAuthoredPrefabs);
    world.frames(3);
    EXPECT_EQ(audios(), c.audios);
    EXPECT_EQ(prefabs(), c.prefabs);
    for (int i = 0; i < 2; ++i) {
        // For Rainy, prefab 1 is expected at (12, 3 + 8, -40) = (12, 11, -40) and prefab 0 still
        // at (100, 50, 100). With `effect` at -1 neither index matches, so both must stay where
        // they were authored.
        const dl::Vec3 want = i == c.effect ? kCar + dl::Vec3{0, c.height, 0} : kEffectsAuthoredAt;
        EXPECT_NEAR(distance(effect(i).position(), want), 0, 1e-4f) << "prefab " << i;
        EXPECT_NEAR(effect(i).euler_angles().y, 30, 1e-3f) << "prefab " << i << " keeps its authored turn";
    }
    // This holds for the unknown names as well: they are ignored without a log line.
    EXPECT_TRUE(log.lines.empty());
}

constexpr std::array<bool, 4> kSunnyAudios{true, false, false, true};
// The match is exact. "rainy", "SNOWY", "Sunny " with its trailing space, the empty string and
// "Foggy" all select nothing, so these rows keep the authored states and place no effect.
INSTANTIATE_TEST_SUITE_P(
    Table, WeatherTable,
    testing::Values(WeatherCase{{"Sunny"}, "Sunny", kSunnyAudios, {false, false}, -1, 0},
                    WeatherCase{{"Rainy"}, "Rainy", {false, true, false, true}, {false, true}, 1, 8},
                    WeatherCase{{"Snowy"}, "Snowy", {false, false, true, true}, {true, false}, 0, 7.43f},
                    WeatherCase{{"LowerCaseRainy"}, "rainy", kAuthoredAudios, kAuthoredPrefabs, -1, 0},
                    WeatherCase{{"UpperCaseSnowy"}, "SNOWY", kAuthoredAudios, kAuthoredPrefabs, -1, 0},
                    WeatherCase{{"Empty"}, "", kAuthoredAudios, kAuthoredPrefabs, -1, 0},
                    WeatherCase{{"TrailingSpace"}, "Sunny ", kAuthoredAudios, kAuthoredPrefabs, -1, 0},
                    WeatherCase{{"Foggy"}, "Foggy", kAuthoredAudios, kAuthoredPrefabs, -1, 0}),
    dl::test::case_name);

TEST_F(Weather, WritesTheSixInTheirOrderAudiosFirst) {
    // Authored as the opposite of rain, so every one of the six switches.
    level("Rainy", {true, false, true, false}, {true, false});
    // Drops the entries made while the level was built, so only the system's own writes are
    // compared.
    notes.clear();
    world.frames(1);
    // Comparing the whole list checks the order and also that no object is switched twice within
    // the frame.
    EXPECT_EQ(notes, (std::vector<std::string>{"Audio0 off", "Audio1 on", "Audio2 off", "Audio3 on", "Snow off", "Rain on"}));
}

TEST_F(Weather, PutsTheStatesBackEveryFrame) {
    level("Snowy");
    world.frames(1);
    // Three states are upset by hand, one of them an effect that should be off. The next frame
    // must restore them although the weather name has not changed, so the system may not skip its
    // writes when the name stays the same.
    system->Audios[2]->set_active(false);
    system->Audios[3]->set_active(false);
    system->Prefabs[1]->set_active(true);
    world.frames(1);
    EXPECT_EQ(audios(), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(prefabs(), (std::array<bool, 2>{true, false}));
}

TEST_F(Weather, AnUnknownNameLeavesTheLastStatesAndStopsFollowing) {
    level("Rainy");
    world.frames(1);
    system->Weather = "Stormy";
    world.scene().find("Car")->transform().set_position({0, 0, 0});
    // Rain leaves the audios at off, on, off, on. With an unknown name nobody turns Audio0 off
    // again, so the expected result is on, on, off, on, and Rain stays over the car's old place
    // instead of moving to the origin.
    system->Audios[0]->set_active(true);
    world.frames(2);
    EXPECT_EQ(audios(), (std::array<bool, 4>{true, true, false, true}));
    EXPECT_NEAR(distance(effect(1).position(), kCar + dl::Vec3{0, 8, 0}), 0, 1e-4f);
}

TEST_F(Weather, RainStaysEightAboveTheCarEveryFrameWhileItFliesAndFalls) {
    level("Rainy");
    dl::GameObject& car = *world.scene().find("Car");
    car.add_component<dl::BoxCollider>().size = {1.8f, 1, 4};
    auto& body = car.add_component<dl::RigidBody>();
    body.mass = 1000;
    body.set_velocity({9, 12, -4});  // thrown up and forward; no ground, so it keeps falling
    float highest = kCar.y, lowest = kCar.y;
    for (int frame = 0; frame < 250; ++frame) {
        // Checked after each single frame, because a follow step that ran before the car's own
        // movement would trail by a frame. At 9 units per second that gap is far larger than the
        // tolerance.
        world.frames(1);
        const dl::Vec3 c = car.transform().position();
        const dl::Vec3 r = effect(1).position();
        ASSERT_NEAR(r.x, c.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(r.z, c.z, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(r.y - c.y, 8, 1e-3f) << "frame " << frame;
        highest = std::max(highest, c.y);
        lowest = std::min(lowest, c.y);
    }
    // These two guard the test itself: if the car never moved, the loop above would pass without
    // proving anything. With gravity near 9.81, a throw at 12 rises about 144 / 19.62 = 7.3,
    // comfortably over 5.
    EXPECT_GT(highest, kCar.y + 5) << "the car rose";
    EXPECT_LT(lowest, kCar.y - 20) << "and fell";
}

TEST_F(Weather, FindsACarThatArrivesLateAndAReplacementCar) {
    level("Snowy", kAuthoredAudios, kAuthoredPrefabs, false);
    world.frames(2);
    EXPECT_NEAR(distance(effect(0).position(), kEffectsAuthoredAt), 0, 1e-4f) << "no car: nothing to follow";
    EXPECT_EQ(prefabs(), (std::array<bool, 2>{true, false})) << "the states are written all the same";
    dl::GameObject& first = make_car({1, 2, 3});
    world.frames(1);
    EXPECT_NEAR(distance(effect(0).position(), dl::Vec3{1, 2 + 7.43f, 3}), 0, 1e-4f);
    world.engine.destroy(first);
    // One frame runs with no car at all, so the system has to get through losing its target before
    // the replacement appears. It must then find the new car and not hold on to the destroyed one.
    world.frames(1);
    make_car({-5, 0, 9});
    world.frames(1);
    EXPECT_NEAR(distance(effect(0).position(), dl::Vec3{-5, 7.43f, 9}), 0, 1e-4f);
}

TEST_F(Weather, ShortListsAreReportedOnceAndTheRestIsDone) {
    level("Rainy");
    // Cutting the lists removes Audios 2 and 3 and the Rain prefab, which is the very effect this
    // weather would hang over the car.
    system->Audios.resize(2);
    system->Prefabs.resize(1);
    world.frames(3);
    EXPECT_FALSE(system->Audios[0]->active_self());
    EXPECT_TRUE(system->Audios[1]->active_self());
    // Two audio entries are missing and three frames have run, yet only two lines are expected:
    // the report is made once per list, not per entry or per frame.
    EXPECT_EQ(log.lines.size(), 2u) << "one line each for Audios and Prefabs";
    for (const auto& l : log.lines) EXPECT_NE(l.find("out of range"), std::string::npos) << l;
}

}  // namespace
