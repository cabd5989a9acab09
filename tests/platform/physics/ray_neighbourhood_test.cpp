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

}  // namespace
}  // namespace dl::test
