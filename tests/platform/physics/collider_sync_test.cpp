// Static scenery follows its transforms into the physics world only when they change, and a
// wheel's ground ray cast ahead of the step serves the step only while nothing it could hit moved.
#include <gtest/gtest.h>

#include "core/Registry.h"
#include "physics/Raycast.h"
#include "test_track.h"

#include "kit/Cases.h"

namespace dl::test {
namespace {

bool hits_at(Scene& scene, Vec3 from, float& y) {
    RaycastHit hit;
    if (!raycast(scene, from, {0, -1, 0}, 50, hit)) return false;
    y = hit.point.y;
    return true;
}

// A box on a parent: every way its world pose or size can change shows in the world, also after
// many steps in which nothing changed. Code that resizes a placed collider says so; a write by
// name (the console) is seen by itself.
struct SyncCase {
    const char* name;
    void (*change)(Transform& parent, Transform& box, BoxCollider& collider);
    Vec3 probe;        // where to look down from after the change
    float top;         // where the box's top is then
    friend std::ostream& operator<<(std::ostream& os, const SyncCase& c) { return os << c.name; }
};

class StaticColliderSync : public testing::TestWithParam<SyncCase> {};

TEST_P(StaticColliderSync, TheWorldSeesTheBoxWhereItIsNow) {
    const SyncCase& c = GetParam();
    PhysicsRig rig;
    Scene& scene = rig.scene();
    GameObject& parent = scene.create_object("Parent");
    GameObject& box = scene.create_object("Box", &parent.transform());
    auto& collider = box.add_component<BoxCollider>();
    collider.size = {2, 2, 2};   // top at y = 1 around the origin
    rig.run_frames(10);
    float y = 0;
    ASSERT_TRUE(hits_at(scene, {0, 10, 0}, y));
    EXPECT_NEAR(y, 1, 1e-3f);
    c.change(parent.transform(), box.transform(), collider);
    rig.run_frames(2);
    ASSERT_TRUE(hits_at(scene, c.probe, y)) << "nothing under " << c.probe.x << "," << c.probe.z;
    EXPECT_NEAR(y, c.top, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StaticColliderSync,
    testing::Values(
        SyncCase{"NothingChanged", [](Transform&, Transform&, BoxCollider&) {}, {0, 10, 0}, 1},
        SyncCase{"ParentRaised", [](Transform& p, Transform&, BoxCollider&) { p.set_position({0, 3, 0}); }, {0, 10, 0}, 4},
        SyncCase{"ParentMovedAside", [](Transform& p, Transform&, BoxCollider&) { p.set_position({20, 0, 0}); },
                 {20, 10, 0}, 1},
        SyncCase{"BoxMovedItself", [](Transform&, Transform& b, BoxCollider&) { b.set_local_position({0, -1, 0}); },
                 {0, 10, 0}, 0},
        SyncCase{"ParentScaled", [](Transform& p, Transform&, BoxCollider&) { p.set_local_scale({1, 3, 1}); },
                 {0, 10, 0}, 3},
        SyncCase{"SizeFieldSaidToHaveChanged",
                 [](Transform&, Transform&, BoxCollider& c) {
                     c.size = {2, 6, 2};
                     c.shape_changed();
                 },
                 {0, 10, 0}, 3},
        SyncCase{"SizeFieldWrittenByName",
                 [](Transform&, Transform&, BoxCollider& c) {
                     c.size = {2, 6, 2};
                     note_field_write();   // as the console does after a set
                 },
                 {0, 10, 0}, 3},
        SyncCase{"GrandparentMoved",
                 [](Transform& p, Transform&, BoxCollider&) {
                     GameObject& top = p.game_object().scene().create_object("Top");
                     p.set_parent(&top.transform(), true);
                     top.transform().set_position({0, -2, 0});
                 },
                 {0, 10, 0}, -1},
        SyncCase{"ParentTurnedOverAnOffsetBox",
                 [](Transform& p, Transform& b, BoxCollider&) {
                     b.set_local_position({5, 0, 0});
                     p.set_euler_angles({0, 90, 0});   // +x turns to -z
                 },
                 {0, 10, -5}, 1}),
    case_name);

// The visible wheel's ray, cast during the fixed update, and the wheel's own step: a ground moved
// in between must be seen by the step, not the ray cast before the move.
struct GroundMover final : Component {
    PhysicsWheel* wheel = nullptr;
    Transform* ground = nullptr;
    float drop = 0;
    bool cast_first = true;
    int casts = 0;
    bool early_grounded = false;
    void fixed_update() override {
        if (!wheel) return;
        if (cast_first) {
            RaycastHit hit;
            early_grounded = wheel->cast_ground_ray(hit);
            ++casts;
        }
        if (drop != 0 && ground) ground->set_position(ground->position() - Vec3{0, drop, 0});
        drop = 0;
    }
};

TEST(WheelGroundRay, TheStepSeesGroundMovedAfterTheEarlyRay) {
    for (const bool cast_first : {false, true}) {
        SCOPED_TRACE(cast_first ? "with the early ray" : "without it");
        PhysicsRig rig;
        Scene& scene = rig.scene();
        GameObject& ground = add_box(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        TestCar car = build_test_car(scene, {0, 0.5f, 0}, {}, false);
        auto& mover = scene.create_object("Mover").add_component<GroundMover>();
        mover.wheel = car.wheels[0];
        mover.ground = &ground.transform();
        mover.cast_first = cast_first;
        rig.run_seconds(2);
        ASSERT_TRUE(car.wheels[0]->is_grounded());
        if (cast_first) {
            EXPECT_GT(mover.casts, 0);
            EXPECT_TRUE(mover.early_grounded);
        }
        // The ground falls away by a metre after the early ray: the step's own ray finds no ground.
        mover.drop = 1;
        rig.run_frames(1);
        while (mover.drop != 0) rig.run_frames(1);
        EXPECT_FALSE(car.wheels[0]->is_grounded());
    }
}

// Where nothing moved, the step answers with the early ray's result: the same wheel on the same
// ground comes to the same rest with and without a visible wheel asking first.
TEST(WheelGroundRay, SharingTheRayLeavesTheCarAsItWas) {
    Vec3 rest[2];
    float compression[2] = {};
    for (int k = 0; k < 2; ++k) {
        PhysicsRig rig;
        Scene& scene = rig.scene();
        add_ground(scene);
        TestCar car = build_test_car(scene, {0, 0.5f, 0}, {}, false);
        auto& mover = scene.create_object("Mover").add_component<GroundMover>();
        mover.wheel = car.wheels[0];
        mover.cast_first = k == 1;
        rig.run_seconds(3);
        rest[k] = car.root->transform().position();
        compression[k] = car.wheels[0]->compression();
    }
    EXPECT_EQ(rest[0], rest[1]);
    EXPECT_EQ(compression[0], compression[1]);
}

}  // namespace
}  // namespace dl::test

DL_COMPONENT_AS(dl::test::GroundMover, GroundMover) {}
