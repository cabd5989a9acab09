/*
 * Drives dl::Engine through scene loads with content made in code, and checks what survives a
 * switch, when a load counts as done and when components awake. A test hands the engine a
 * ContentSource; the engine takes a builder from it and steps that builder during frame() until
 * step() returns true. The test then reads the outcome from the load handle and from
 * engine.scene(). Counter and MovesOn keep their results in statics, so a test has to clear them
 * around the part it measures.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "core/Engine.h"
#include "core/Registry.h"

namespace {

// A content source whose scenes are made by code: each has a few objects, built one per step.
class FakeContent final : public dl::ContentSource {
public:
    // The transparent comparator lets a string_view be looked up without building a std::string
    // first.
    std::map<std::string, int, std::less<>> scenes;  // name -> object count

    bool has_scene(std::string_view name) const override { return scenes.count(name) > 0; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view name) override {
        // The iterator is dereferenced unchecked, so the name must be one that has_scene()
        // accepts.
        return std::make_unique<Builder>(std::string(name), scenes.find(name)->second);
    }
    dl::GameObject& instantiate(dl::Scene& s, std::string_view name, dl::Transform* parent) override {
        if (name != "Thing") throw std::runtime_error("unknown template " + std::string(name));
        return s.create_object("Thing", parent);
    }
    dl::GameObject& clone(dl::Scene& s, const dl::GameObject& original, dl::Transform* parent) override {
        return s.create_object(original.name(), parent);
    }

private:
    struct Builder final : dl::SceneBuilder {
        Builder(std::string n, int c) : name(std::move(n)), count(c) {}
        bool step(dl::Scene& into, double) override {
            // The post-increment numbers the objects from zero: a count of 4 gives Next0 to Next3.
            // With a count of 0 nothing is made and the first call already returns true.
            if (built < count) into.create_object(name + std::to_string(built++));
            return built == count;
        }
        // An empty scene reports itself complete, which also avoids dividing zero by zero.
        float progress() const override { return count ? float(built) / float(count) : 1.0f; }
        std::string name;
        int count;
        int built = 0;
    };
};

class Counter final : public dl::Behaviour {
public:
    // Both counts are shared by every Counter in the process and carry over from test to test.
    static inline int awakes = 0;
    static inline int destroys = 0;
    void awake() override { ++awakes; }
    void on_destroy() override { ++destroys; }
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(SceneSwitch, LoadsInTheBackgroundAndKeepsSurvivors) {
    FakeContent content;
    content.scenes = {{"Next", 4}};
    dl::Engine engine;
    engine.set_content(&content);
    auto& keeper = engine.scene().create_object("Loading");
    keeper.add_component<Counter>();
    auto& child = engine.scene().create_object("Bar", &keeper.transform());
    engine.keep_across_loads(child);  // keeps the whole hierarchy
    auto& goner = engine.scene().create_object("Old");
    goner.add_component<Counter>();
    dl::Ref<dl::GameObject> keeper_ref(keeper), goner_ref(goner);
    // Zeroed after the set-up, so that only destructions caused by the switch are counted.
    Counter::destroys = 0;

    auto load = engine.load_scene_async("Next");
    load->allow_activation = false;
    // Starts below zero so that a first progress of 0 passes the check that it never goes back.
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        engine.frame(kFrame);
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    // While activation is held back, progress stops at 0.9 however many frames run, and the old
    // scene stays the current one.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->done);
    EXPECT_EQ(engine.scene().name(), "Untitled");

    load->allow_activation = true;
    engine.frame(kFrame);
    EXPECT_TRUE(load->done);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine.scene().name(), "Next");
    EXPECT_TRUE(keeper_ref);
    EXPECT_FALSE(goner_ref);
    // Two Counters existed. Only the one on Old may be destroyed, because the one on Loading
    // crosses into the new scene.
    EXPECT_EQ(Counter::destroys, 1);
    EXPECT_EQ(engine.scene().find("Loading/Bar"), &child);
    // Next3 is the last of the four objects, so finding it shows that the builder ran to its end.
    EXPECT_NE(engine.scene().find("Next3"), nullptr);
    EXPECT_EQ(&keeper.scene(), &engine.scene());
}

TEST(SceneSwitch, UnknownSceneFailsAndKeepsTheCurrentOne) {
    FakeContent content;
    dl::Engine engine;
    engine.set_content(&content);
    engine.scene().create_object("Stay");
    auto load = engine.load_scene_async("Nowhere");
    engine.frame(kFrame);
    // The failure arrives through the handle rather than as an exception, and its text names the
    // scene asked for.
    EXPECT_TRUE(load->failed);
    EXPECT_NE(load->error.find("Nowhere"), std::string::npos);
    EXPECT_NE(engine.scene().find("Stay"), nullptr);
}

// Asks for the next scene as soon as it wakes, as a start screen that moves straight on does.
class MovesOn final : public dl::Behaviour {
public:
    static inline std::shared_ptr<dl::SceneLoad> next;
    // Runs while First is being activated, so a new load is requested before the current one has
    // finished.
    void awake() override { next = dl::engine().load_scene_async("Second"); }
};

class MovingOnContent final : public dl::ContentSource {
public:
    bool has_scene(std::string_view name) const override { return name == "First" || name == "Second"; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view name) override {
        return std::make_unique<Builder>(name == "First");
    }
    dl::GameObject& instantiate(dl::Scene&, std::string_view, dl::Transform*) override { throw std::runtime_error("none"); }
    dl::GameObject& clone(dl::Scene&, const dl::GameObject&, dl::Transform*) override { throw std::runtime_error("none"); }

private:
    struct Builder final : dl::SceneBuilder {
        explicit Builder(bool first) : moves_on(first) {}
        bool step(dl::Scene& into, double) override {
            auto& go = into.create_object(moves_on ? "Mover" : "Arrived");
            if (moves_on) go.add_component<MovesOn>();
            return true;
        }
        float progress() const override { return 1; }
        bool moves_on;
    };
};

TEST(SceneSwitch, ASceneMayAskForTheNextOneWhileItWakes) {
    MovingOnContent content;
    dl::Engine engine;
    engine.set_content(&content);
    auto first = engine.load_scene_async("First");
    engine.frame(kFrame);
    EXPECT_TRUE(first->done);
    EXPECT_FALSE(first->failed) << first->error;
    ASSERT_TRUE(MovesOn::next);
    for (int i = 0; i < 3; ++i) engine.frame(kFrame);
    EXPECT_TRUE(MovesOn::next->done);
    EXPECT_NE(engine.scene().find("Arrived"), nullptr);
    // The static outlives this test's engine. Clearing it keeps a repeated run from passing the
    // check above on an old handle.
    MovesOn::next.reset();
}

TEST(SceneSwitch, ObjectsOfTheNewSceneAwakeAtActivation) {
    FakeContent content;
    content.scenes = {{"Empty", 0}};
    dl::Engine engine;
    engine.set_content(&content);
    auto load = engine.load_scene_async("Empty");
    engine.frame(kFrame);
    ASSERT_TRUE(load->done);
    // Cleared after the load, so the 1 below comes from add_component() alone: in a running scene
    // a component awakes at once.
    Counter::awakes = 0;
    auto& go = engine.scene().create_object("New");
    go.add_component<Counter>();
    EXPECT_EQ(Counter::awakes, 1);
}

TEST(Instantiate, TemplateObjectsAwakeAfterTheyArePlaced) {
    struct Where final : dl::Behaviour {
        dl::Vec3 at;
        // Records where the object stood when it awoke. Had awake() run inside add_component(),
        // before the engine applied the position, this would not be {1, 2, 3}.
        void awake() override { at = transform().position(); }
    };
    struct PlacingContent final : dl::ContentSource {
        bool has_scene(std::string_view) const override { return false; }
        std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override { return nullptr; }
        dl::GameObject& instantiate(dl::Scene& s, std::string_view, dl::Transform* parent) override {
            auto& go = s.create_object("T", parent);
            go.add_component<Where>();
            return go;
        }
        dl::GameObject& clone(dl::Scene& s, const dl::GameObject&, dl::Transform* parent) override {
            return instantiate(s, "", parent);
        }
    } content;
    dl::Engine engine;
    engine.set_content(&content);
    dl::GameObject* go = engine.instantiate("T", {1, 2, 3}, dl::Quat::identity());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->get_component<Where>()->at, (dl::Vec3{1, 2, 3}));
}

}  // namespace
