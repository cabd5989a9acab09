// Finding components by type goes by each class's kind, learned once: it must answer what a
// dynamic_cast answers, for final classes, bases, interfaces beside Component and unrelated types,
// whichever order the classes are first asked about.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/GameObject.h"

namespace {

struct Pushable {
    virtual ~Pushable() = default;
    int pushes = 0;
};

struct Part : dl::Component {};
struct Wing final : Part {};
struct Flap final : Part, Pushable {};
struct Lever final : dl::Component, Pushable {};
struct Lamp final : dl::Component {};

template <class T> void expect_like_a_cast(dl::Component& c, const char* what) {
    EXPECT_EQ(c.as<T>(), dynamic_cast<T*>(&c)) << what;
    // Asked again, from the kept answer.
    EXPECT_EQ(c.as<T>(), dynamic_cast<T*>(&c)) << what << ", again";
    const dl::Component& constant = c;
    EXPECT_EQ(constant.as<T>(), dynamic_cast<const T*>(&constant)) << what << ", const";
}

TEST(ComponentKind, AnswersAsADynamicCastDoes) {
    dl::Engine engine;
    dl::GameObject& go = engine.scene().create_object("Thing");
    dl::Component* parts[] = {&go.add_component<Wing>(), &go.add_component<Flap>(), &go.add_component<Lever>(),
                              &go.add_component<Lamp>(), &go.transform()};
    for (dl::Component* c : parts) {
        expect_like_a_cast<Part>(*c, "Part");
        expect_like_a_cast<Wing>(*c, "Wing");
        expect_like_a_cast<Flap>(*c, "Flap");
        expect_like_a_cast<Lever>(*c, "Lever");
        expect_like_a_cast<Lamp>(*c, "Lamp");
        expect_like_a_cast<Pushable>(*c, "Pushable");
        expect_like_a_cast<dl::Component>(*c, "Component");
        expect_like_a_cast<dl::Transform>(*c, "Transform");
    }
    // An interface reached from the component works on the same object.
    go.get_component<Lever>()->as<Pushable>()->pushes = 3;
    EXPECT_EQ(go.get_component<Lever>()->pushes, 3);
}

TEST(ComponentKind, LookupsFindTheRightComponentsInOrder) {
    dl::Engine engine;
    dl::GameObject& go = engine.scene().create_object("Thing");
    Lamp& lamp = go.add_component<Lamp>();
    Flap& flap = go.add_component<Flap>();
    Wing& wing = go.add_component<Wing>();
    Lever& lever = go.add_component<Lever>();
    EXPECT_EQ(go.get_component<Part>(), &flap);
    EXPECT_EQ(go.get_component<Wing>(), &wing);
    EXPECT_EQ(go.get_component<Lamp>(), &lamp);
    EXPECT_EQ(go.get_components<Part>(), (std::vector<Part*>{&flap, &wing}));
    EXPECT_EQ(go.get_components<Pushable>(), (std::vector<Pushable*>{&flap, &lever}));
    EXPECT_EQ(go.get_component<dl::Transform>(), &go.transform());
}

// The engine visits only objects that may use a hook; a component added later to an object that
// had none, or an object made mid-run, still gets its updates, and a destroyed one none.
struct Counter final : dl::Component {
    int updates = 0;
    void update() override { ++updates; }
};

TEST(ComponentKind, ObjectsThatGainAHookLaterAreUpdated) {
    dl::Engine engine;
    dl::GameObject& quiet = engine.scene().create_object("Quiet");
    quiet.add_component<Lamp>();
    for (int i = 0; i < 3; ++i) engine.frame(0.02f);
    Counter& late = quiet.add_component<Counter>();
    Counter& fresh = engine.scene().create_object("Fresh").add_component<Counter>();
    dl::GameObject& doomed = engine.scene().create_object("Doomed");
    Counter& gone = doomed.add_component<Counter>();
    engine.frame(0.02f);   // start runs first; the update follows in the same frame
    engine.frame(0.02f);
    EXPECT_EQ(late.updates, 2);
    EXPECT_EQ(fresh.updates, 2);
    EXPECT_EQ(gone.updates, 2);
    dl::Ref<Counter> still(fresh);
    engine.destroy(doomed);
    engine.frame(0.02f);
    // Made after others left the list: its place is counted from the list as it is now.
    Counter& after = engine.scene().create_object("After").add_component<Counter>();
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_EQ(late.updates, 5);
    EXPECT_EQ(still->updates, 5);
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(engine.scene().object_count(), 3u);
}

}  // namespace
