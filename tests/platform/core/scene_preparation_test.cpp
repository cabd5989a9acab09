// A scene built in the background has its components' preparation done on workers, and the
// systems' slices run, before it goes live; a job that fails fails the load and leaves the
// current scene in place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/Engine.h"
#include "core/Registry.h"

#include "kit/Cases.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

// Notes on its worker what the job saw, and whether the scene was live by then.
class PreparedPiece final : public dl::Behaviour {
public:
    // Shared by all pieces and raised from several workers, hence atomic. It outlives a test, so a
    // test that reads it sets it to 0 first.
    static inline std::atomic<int> jobs{0};
    bool fail = false;
    bool done = false;
    // Starts as true, so a job that never ran can't pass for one that ran before the scene was
    // live.
    bool live_when_done = true;
    std::thread::id worker;
    // The job captures this, so the piece must stay alive until it has run. It reads fail when it
    // runs, not when it is made, which lets the builder set fail after adding the component. The
    // members it writes are plain, so the game thread may read them only once the job is finished.
    std::function<void()> preparation() override {
        return [this] {
            // Thrown before anything is noted, so a failing piece keeps done false and isn't
            // counted in jobs.
            if (fail) throw std::runtime_error("the tree could not be built");
            worker = std::this_thread::get_id();
            live_when_done = game_object().scene().live();
            done = true;
            ++jobs;
        };
    }
    bool done_at_awake = false;
    // Copies done at the moment of waking, which tells a job finished before awake from one
    // finished later.
    void awake() override { done_at_awake = done; }
};

class PreparedContent final : public dl::ContentSource {
public:
    int objects = 40;
    bool one_fails = false;
    bool has_scene(std::string_view name) const override { return name == "Map"; }
    // The builder gets copies of objects and one_fails, so both must be set before the load
    // begins.
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override {
        return std::make_unique<Builder>(objects, one_fails);
    }
    dl::GameObject& instantiate(dl::Scene&, std::string_view, dl::Transform*) override { throw std::runtime_error("none"); }
    dl::GameObject& clone(dl::Scene&, const dl::GameObject&, dl::Transform*) override { throw std::runtime_error("none"); }

private:
    struct Builder final : dl::SceneBuilder {
        Builder(int n, bool f) : count(n), fails(f) {}
        // Creates all the pieces in one call and returns true to say the scene is complete. With
        // one_fails set, the piece at count / 2 fails: number 20 of 0 to 39. A count of 0 gives an
        // empty scene.
        bool step(dl::Scene& into, double) override {
            for (int i = 0; i < count; ++i)
                into.create_object("Piece" + std::to_string(i)).add_component<PreparedPiece>().fail = fails && i == count / 2;
            return true;
        }
        float progress() const override { return 1; }
        int count;
        bool fails;
    };
};

// Takes three slices before it lets the scene in.
class SlicedSystem final : public dl::System {
public:
    int slices = 0;
    // Returns false twice and true on the third call, so the scene has to wait for it; the EXPECT
    // inside checks on each call that the scene isn't live yet.
    bool prepare_scene(dl::Scene& staged, double) override {
        EXPECT_FALSE(staged.live());
        return ++slices >= 3;
    }
};

TEST(ScenePreparation, EveryJobIsDoneOffTheGameThreadBeforeTheSceneWakes) {
    PreparedContent content;
    SlicedSystem sliced;
    dl::Engine engine;
    engine.set_content(&content);
    engine.add_system(sliced);
    PreparedPiece::jobs = 0;
    auto load = engine.load_scene_async("Map");
    // Frames take no time here, so the workers get a moment between them.
    for (int i = 0; i < 5000 && !load->done && !load->failed; ++i) {
        engine.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop above also ends on failure or after 5000 tries, so this tells which it was and
    // prints the load's error.
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(PreparedPiece::jobs.load(), content.objects);
    // Exactly 3 also means that the system isn't asked again once it has returned true.
    EXPECT_EQ(sliced.slices, 3);
    for (auto& o : engine.scene().objects()) {
        const auto* p = o->get_component<PreparedPiece>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->done_at_awake);
        EXPECT_FALSE(p->live_when_done);
        EXPECT_NE(p->worker, std::this_thread::get_id());
    }
    engine.remove_system(sliced);
}

TEST(ScenePreparation, AJobThatFailsFailsTheLoadAndKeepsTheCurrentScene) {
    PreparedContent content;
    content.one_fails = true;
    dl::Engine engine;
    engine.set_content(&content);
    // With blocking loads, the single frame below is enough to bring the load to its end.
    engine.set_blocking_loads(true);
    auto load = engine.load_scene_async("Map");
    engine.frame(kFrame);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(load->error, "the tree could not be built");
    // The name of the scene the engine started with, so the failed one has not replaced it.
    EXPECT_EQ(engine.scene().name(), "Untitled");
}

// Counts its on_destroy and its destructor.
class Counted final : public dl::Behaviour {
public:
    // Two counters, because on_destroy and the destructor may run in different frames. Both are
    // static and carry over from one case to the next.
    static inline int destroyed = 0;
    static inline int freed = 0;
    void on_destroy() override { ++destroyed; }
    ~Counted() override { ++freed; }
};

struct FreeingCase : dl::test::Named {
    bool blocking;
};

class OldSceneFreeing : public testing::TestWithParam<FreeingCase> {};

TEST_P(OldSceneFreeing, ItsObjectsAreDestroyedAtActivationAndFreedSoonAfter) {
    PreparedContent content;
    // The new scene is empty, so the counts can come only from the old one.
    content.objects = 0;
    dl::Engine engine;
    engine.set_content(&content);
    engine.set_blocking_loads(GetParam().blocking);
    constexpr int kOld = 3000;
    for (int i = 0; i < kOld; ++i) engine.scene().create_object("Old").add_component<Counted>();
    // Cleared after the old scene is filled and before the load starts, so that only what the load
    // causes is counted.
    Counted::destroyed = Counted::freed = 0;
    auto load = engine.load_scene_async("Map");
    while (!load->done && !load->failed) engine.frame(kFrame);
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(Counted::destroyed, kOld) << "every on_destroy runs as the old scene goes";
    if (GetParam().blocking) {
        EXPECT_EQ(Counted::freed, kOld) << "a headless run frees at once";
    }
    // Without blocking, memory may be given back over several frames; up to 100 are allowed, and
    // the loop ends as soon as all are freed.
    for (int i = 0; i < 100 && Counted::freed < kOld; ++i) engine.frame(kFrame);
    EXPECT_EQ(Counted::freed, kOld);
}

// The inner braces fill the Named base, which carries the case's name.
INSTANTIATE_TEST_SUITE_P(Table, OldSceneFreeing, testing::Values(FreeingCase{{"Window"}, false}, FreeingCase{{"Headless"}, true}),
                         dl::test::case_name);

}  // namespace

// Registered with no fields or operations, since the tests reach the members directly.
DL_COMPONENT(PreparedPiece) {}
DL_COMPONENT(Counted) {}
