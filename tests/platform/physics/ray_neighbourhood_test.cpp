// A ray answered from what lay near an earlier one: the same hit a cast through the whole world
// gives, for rays that stay within the slack, on every kind of thing a ray can meet.
#include <gtest/gtest.h>

#include <random>

#include "physics/PhysicsWorld.h"
#include "physics/RaycastQuery.h"
#include "test_track.h"

namespace dl::test {
namespace {

void expect_same(bool hit_a, const RawRayHit& a, bool hit_b, const RawRayHit& b, int ray) {
    ASSERT_EQ(hit_a, hit_b) << "ray " << ray;
    if (!hit_a) return;
    EXPECT_EQ(a.point, b.point) << "ray " << ray;
    EXPECT_EQ(a.normal, b.normal) << "ray " << ray;
    EXPECT_EQ(a.distance, b.distance) << "ray " << ray;
    EXPECT_EQ(a.collider, b.collider) << "ray " << ray;
    EXPECT_EQ(a.body, b.body) << "ray " << ray;
}

// A corner of the test track crowded with what a wheel's ray meets: the ground grid, a turned
// slope, a map-wide disc cut for rays, kerb boxes, a ball, and a car body the rays start in.
struct CrowdedCorner : PhysicsRig {
    RigidBody* car = nullptr;

    CrowdedCorner() {
        Scene& s = scene();
        build_test_track(s);
        add_slope(s, "Bank", {20, -0.2f, -10}, 12, 30);
        GameObject& disc = s.create_object("Meadow");
        disc.transform().set_position({0, 0.05f, 0});
        Mesh fan;
        fan.vertices.push_back({{900, 0, 0}, {0, 1, 0}, Color::white()});
        for (int i = 1; i < 128; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 128;
            fan.vertices.push_back({{900 * std::cos(a), 0, 900 * std::sin(a)}, {0, 1, 0}, Color::white()});
        }
        for (std::uint32_t i = 1; i + 1 < 128; ++i) fan.indices.insert(fan.indices.end(), {0u, i + 1, i});
        fan.bounds_min = {-900, 0, -900};
        fan.bounds_max = {900, 0, 900};
        {
            Scene::Batch batch(s);
            disc.add_component<MeshCollider>().mesh.mesh = std::make_shared<const Mesh>(std::move(fan));
        }
        for (int i = 0; i < 36; ++i)
            add_box(s, "Kerb" + std::to_string(i), {-12 + 2.0f * static_cast<float>(i % 12), 0.1f, -14 + 9.0f * static_cast<float>(i / 12)},
                    {1.2f, 0.2f, 0.8f}, angle_axis(7.0f * static_cast<float>(i), Vec3::up()));
        GameObject& ball = s.create_object("Ball");
        ball.transform().set_position({3, 0.4f, -3});
        {
            Scene::Batch batch(s);
            ball.add_component<SphereCollider>().radius = 0.4f;
        }
        GameObject& body = s.create_object("Car");
        body.transform().set_position({0, 0.6f, 0});
        {
            Scene::Batch batch(s);
            car = &body.add_component<RigidBody>();
            car->mass = 1200;
            car->is_kinematic = true;
            body.add_component<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        }
        run_frames(3);
    }
    const PhysicsWorld& world() { return *scene().find_extension<PhysicsWorld>(); }
};

TEST(RayNeighbourhood, AnswersRaysNearTheFirstAsTheWholeWorldDoes) {
    CrowdedCorner corner;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-14, 24), tilt(-0.4f, 0.4f), reach(0.3f, 6), wobble(-0.014f, 0.014f);
    RayNeighbourhood near;
    int hits = 0, on_kerbs = 0;
    for (int ray = 0; ray < 3000; ++ray) {
        const Vec3 o{across(rng), 0.2f + 0.6f * reach(rng) / 6, across(rng) - 10};
        const Vec3 d = Vec3{tilt(rng), -1, tilt(rng)}.normalized();
        const float length = reach(rng);
        const RigidBody* ignore = ray % 3 == 0 ? nullptr : corner.car;
        RawRayHit whole, kept;
        const bool hit_whole = cast_ray(corner.world(), o, d, length, whole, ignore);
        const bool hit_kept = cast_ray_keeping(corner.world(), o, d, length, kept, ignore, 0.02f, near);
        expect_same(hit_whole, whole, hit_kept, kept, ray);
        hits += hit_whole;
        on_kerbs += hit_whole && whole.collider && whole.collider->game_object().name().starts_with("Kerb");
        // A ray turned a little and a little longer or shorter, as a wheel's is by its camber.
        const Vec3 o2 = o + Vec3{wobble(rng), wobble(rng), wobble(rng)} * 0.5f;
        const Vec3 end2 = o + d * length + Vec3{wobble(rng), wobble(rng), wobble(rng)};
        ASSERT_TRUE(near.covers(o2, end2));
        const Vec3 d2 = (end2 - o2).normalized();
        const float length2 = (end2 - o2).length();
        RawRayHit whole2, within;
        const bool hit_whole2 = cast_ray(corner.world(), o2, d2, length2, whole2, ignore);
        const bool hit_within = cast_ray_within(near, o2, d2, length2, within);
        expect_same(hit_whole2, whole2, hit_within, within, ray);
    }
    // The rays met the ground, the kerbs and the rest, and missed now and then.
    EXPECT_GT(hits, 1500);
    EXPECT_LT(hits, 3000);
    EXPECT_GT(on_kerbs, 20);
}

TEST(RayNeighbourhood, CoversOnlyRaysWithinItsSlack) {
    CrowdedCorner corner;
    RayNeighbourhood near;
    RawRayHit hit;
    cast_ray_keeping(corner.world(), {1, 1, 1}, {0, -1, 0}, 2, hit, nullptr, 0.02f, near);
    EXPECT_TRUE(near.covers({1.01f, 1, 1}, {1, -1.015f, 1}));
    EXPECT_FALSE(near.covers({1.03f, 1, 1}, {1, -1, 1}));
    EXPECT_FALSE(near.covers({1, 1, 1}, {1, -1, 1.03f}));
    // A cast it could not make leaves nothing to answer from.
    cast_ray_keeping(corner.world(), {1, 1, 1}, {0, -1, 0}, 0, hit, nullptr, 0.02f, near);
    EXPECT_FALSE(near.covers({1, 1, 1}, {1, 1, 1}));
}


// Edits name the box they touched: a ray elsewhere still holds, one in it does not, and an edit
// of unknown extent or a step in between lets none hold.
TEST(EditBoxes, ARayHoldsWhileEditsStayClearOfIt) {
    PhysicsRig rig;
    rig.run_frames(1);
    PhysicsWorld& world = rig.scene().extension<PhysicsWorld>();
    const Vec3 lo{0, 0, 0}, hi{1, 2, 1};
    const std::uint64_t before = world.edit_count();
    EXPECT_TRUE(world.untouched_since(before, lo, hi));
    world.note_edit({5, 0, 5}, {6, 1, 6});
    EXPECT_TRUE(world.untouched_since(before, lo, hi));
    world.note_edit({0.5f, 1.5f, -3}, {0.7f, 3, 0.2f});
    EXPECT_FALSE(world.untouched_since(before, lo, hi));
    const std::uint64_t later = world.edit_count();
    EXPECT_TRUE(world.untouched_since(later, lo, hi));
    world.note_edit();
    EXPECT_FALSE(world.untouched_since(later, lo, hi));
    rig.run_frames(1);
    EXPECT_FALSE(world.untouched_since(before, {10, 10, 10}, {11, 11, 11}));
    EXPECT_TRUE(world.untouched_since(world.edit_count(), lo, hi));
}

// A crate put under a wheel by hand after its visible wheel cast the ray, and one put down far
// away: the step meets the first and is not fooled by the second.
struct CrateMover final : Component {
    PhysicsWheel* wheel = nullptr;
    Transform* crate = nullptr;
    Vec3 put_at;
    bool move = false;
    void fixed_update() override {
        RaycastHit hit;
        wheel->cast_ground_ray(hit);
        if (move) crate->set_position(put_at);
        move = false;
    }
};

TEST(EditBoxes, TheStepMeetsABodyMovedUnderTheWheelAfterItsEarlyRay) {
    for (const bool under : {true, false}) {
        SCOPED_TRACE(under ? "under the wheel" : "far away");
        PhysicsRig rig;
        Scene& scene = rig.scene();
        add_box(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        TestCar car = build_test_car(scene, {0, kCarRideHeight, 0}, {}, false);
        GameObject& crate = scene.create_object("Crate");
        crate.transform().set_position({15, 0.1f, 15});
        {
            Scene::Batch batch(scene);
            crate.add_component<RigidBody>().is_kinematic = true;
            crate.add_component<BoxCollider>().size = {0.6f, 0.2f, 0.6f};
        }
        auto& mover = scene.create_object("Mover").add_component<CrateMover>();
        mover.wheel = car.wheels[0];
        mover.crate = &crate.transform();
        rig.run_seconds(1);
        ASSERT_TRUE(car.wheels[0]->is_grounded());
        const Vec3 below = car.wheels[0]->transform().transform_point(car.wheels[0]->center) - Vec3{0, 0.3f, 0};
        mover.put_at = under ? Vec3{below.x, 0.1f, below.z} : Vec3{-15, 0.1f, -15};
        mover.move = true;
        while (mover.move) rig.run_frames(1);
        WheelHit hit;
        ASSERT_TRUE(car.wheels[0]->get_ground_hit(hit));
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->game_object().name(), under ? "Crate" : "Ground");
    }
}

}  // namespace
}  // namespace dl::test
