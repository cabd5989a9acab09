/*
 * Checks when objects and components go away, and what handles and lookups answer before and
 * after. A plain engine.destroy leaves its target readable until the end of the frame, so the
 * tests hold a dl::Ref, destroy, run frames and then expect the handle to be empty. Delays are
 * checked one frame short of their end and again two frames later. Other tests cover lookups by
 * name, tag and path, and what reparenting does to a transform.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/Registry.h"

namespace {

class Marker final : public dl::Behaviour {
public:
    int destroyed = 0;
    void on_destroy() override { ++destroyed; }
};

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    auto& child = engine.scene().create_object("B", &go.transform());
    dl::Ref<dl::GameObject> ref_go(go);
    dl::Ref<Marker> ref_comp(child.add_component<Marker>());
    dl::Ref<dl::Transform> ref_t(child.transform());
    // Only the parent is named here; the child, its Marker and its transform must go with it,
    // which brings the object count to 0.
    engine.destroy(go);
    EXPECT_TRUE(ref_go);  // destruction happens at the end of the frame
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(ref_go);
    EXPECT_FALSE(ref_comp);
    EXPECT_FALSE(ref_t);
    EXPECT_EQ(ref_comp.get(), nullptr);
    EXPECT_EQ(engine.scene().object_count(), 0u);
}

TEST(Handles, DestroyingOneComponentLeavesTheObject) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    auto& m = go.add_component<Marker>();
    dl::Ref<Marker> ref(m);
    engine.destroy(m);
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.get_component<Marker>(), nullptr);
    EXPECT_EQ(engine.scene().object_count(), 1u);
}

TEST(Destroy, AfterADelayInScaledTime) {
    dl::Engine engine;
    engine.set_time_scale(0.5f);
    auto& go = engine.scene().create_object("A");
    dl::Ref<dl::GameObject> ref(go);
    engine.destroy(go, 1.0f);
    for (int i = 0; i < 119; ++i) engine.frame(1.0f / 60.0f);  // 0.99 s of scaled time
    EXPECT_TRUE(ref);
    // Frame 120 brings scaled time to 120 / 60 * 0.5 = 1 s; the second frame leaves room for a
    // rounded sum that ends just below it.
    engine.frame(1.0f / 60.0f);
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST(Lookups, ByTagAndNameSkipInactiveObjects) {
    dl::Engine engine;
    auto& scene = engine.scene();
    auto& a = scene.create_object("Car");
    a.set_tag("Player");
    auto& b = scene.create_object("Car");
    b.set_tag("Player");
    // Both objects match, and the one created first is returned for as long as it is active.
    EXPECT_EQ(scene.find_with_tag("Player"), &a);
    a.set_active(false);
    EXPECT_EQ(scene.find_with_tag("Player"), &b);
    EXPECT_EQ(scene.find("Car"), &b);
    b.set_active(false);
    EXPECT_EQ(scene.find_with_tag("Player"), nullptr);
    EXPECT_EQ(scene.find("Car"), nullptr);
    EXPECT_EQ(scene.find_path("/Car"), &a);  // full paths also reach inactive objects
}

TEST(Lookups, ChildOfAnInactiveParentIsNotFound) {
    dl::Engine engine;
    auto& scene = engine.scene();
    auto& parent = scene.create_object("Root");
    auto& child = scene.create_object("Kid", &parent.transform());
    child.set_tag("Features");
    EXPECT_EQ(scene.find("Root/Kid"), &child);
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_EQ(scene.find_with_tag("Features"), nullptr);
    EXPECT_EQ(scene.find_path("/Root/Kid"), &child);
    EXPECT_EQ(child.path(), "/Root/Kid");
}

TEST(Transforms, ParentingKeepsTheWorldPose) {
    dl::Engine engine;
    auto& scene = engine.scene();
    auto& parent = scene.create_object("P");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    auto& child = scene.create_object("C");
    child.transform().set_position({10, 0, 5});
    // Seen from the parent, the child lies at (0, 0, 5) in world directions. The parent's quarter
    // turn points its right along world -z, so that offset becomes -5 on local x.
    child.transform().set_parent(&parent.transform());
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(child.transform().local_position().x, -5.0f, 1e-4f);  // parent's right is world back
    parent.transform().set_position({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-4f);
}

}  // namespace

#include "core/DestroyAfter.h"

namespace {

TEST(DestroyAfter, RemovesItsObjectAfterItsSeconds) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("Spark");
    // Set after add_component has returned, so the component has to read it later than awake.
    go.add_component<dl::DestroyAfter>().seconds = 0.5f;
    dl::Ref<dl::GameObject> ref(go);
    // 29 frames make 0.483 s, just short of the 0.5 s; the 30th reaches it.
    for (int i = 0; i < 29; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(ref);
    engine.frame(1.0f / 60.0f);
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST(Destroy, ComponentsSeeTheirObjectGoingAwayInOnDisable) {
    struct Watcher final : dl::Behaviour {
        bool* saw = nullptr;
        // Writes through saw unchecked, so the pointer must be set before the object is first
        // switched off.
        void on_disable() override { *saw = game_object().destroying(); }
    };
    dl::Engine engine;
    bool saw = false;
    auto& go = engine.scene().create_object("A");
    go.add_component<Watcher>().saw = &saw;
    // Plain deactivation calls on_disable too, and there destroying() must be false. The object is
    // then switched on again so that its destruction has something to disable.
    go.set_active(false);
    EXPECT_FALSE(saw);
    go.set_active(true);
    engine.destroy(go);
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(saw);
}

}  // namespace
