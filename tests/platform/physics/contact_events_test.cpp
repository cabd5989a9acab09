/*
 * Runs small physics scenes and checks what the objects in them are told about contacts, and what
 * rays then find. Bodies and zones carry a component that counts enter reports and keeps the
 * latest one, so a test sets up a scene, steps the rig and reads the counts afterwards. The later
 * tests leave reports aside for the colliders themselves: their sizes, removal, moves by hand and
 * passage into another scene. Each test owns its own rig, so no contact carries over from one to
 * the next.
 */
#include <gtest/gtest.h>

#include "physics/Raycast.h"
#include "test_track.h"

namespace dl::test {
namespace {

// Counts the reports its object receives.
class Recorder final : public Component {
public:
    int triggers = 0;
    int collisions = 0;
    Ref<Collider> last_trigger_other;
    Collision last;
    void on_trigger_enter(Collider& other) override {
        ++triggers;
        last_trigger_other = &other;
    }
    void on_collision_enter(const Collision& c) override {
        ++collisions;
        // Only the latest report is kept, so its details must be read before a further contact
        // replaces them.
        last = c;
    }
};

// The box comes from add_box and is made a trigger before the caller steps the rig, so no step
// sees it solid. The recorder lets the zone's own side of each report be checked too.
GameObject& add_trigger_zone(Scene& scene, Vec3 at, Vec3 size) {
    GameObject& zone = add_box(scene, "Zone", at, size);
    zone.get_component<BoxCollider>()->is_trigger = true;
    zone.add_component<Recorder>();
    return zone;
}

RigidBody& add_crate(Scene& scene, Vec3 at, float mass = 100) {
    GameObject& go = scene.create_object("Crate");
    go.transform().set_position(at);
    // The batch stays open until the function returns, so body, mass, collider and recorder are
    // all in place when it closes.
    Scene::Batch batch(scene);
    auto& body = go.add_component<RigidBody>();
    body.mass = mass;
    go.add_component<BoxCollider>();
    go.add_component<Recorder>();
    return body;
}

TEST(Triggers, EnteredLeftAndEnteredAgainFiresTwice) {
    PhysicsRig rig;
    GameObject& zone = add_trigger_zone(rig.scene(), {0, 50, 0}, {4, 4, 4});
    RigidBody& crate = add_crate(rig.scene(), {-10, 50, 0});
    crate.use_gravity = false;
    // The zone spans x from -2 to 2 and the crate is 1 wide, so at speed 10 from x = -10 it enters
    // after about 0.75 s and is clear after 1.25 s, well within the 2.5 s run.
    crate.set_velocity({10, 0, 0});   // through the zone and out the other side
    rig.run_seconds(2.5f);
    auto* zr = zone.get_component<Recorder>();
    auto* cr = crate.get_component<Recorder>();
    EXPECT_EQ(zr->triggers, 1);
    EXPECT_EQ(cr->triggers, 1);
    EXPECT_EQ(zr->last_trigger_other.get(), crate.get_component<BoxCollider>());
    EXPECT_EQ(cr->last_trigger_other.get(), zone.get_component<BoxCollider>());
    // The crate has to be fully outside before it turns back, as only a new entry may raise the
    // count to 2.
    crate.set_velocity({-10, 0, 0});   // back through it
    rig.run_seconds(2.5f);
    EXPECT_EQ(zr->triggers, 2);
    EXPECT_EQ(cr->triggers, 2);
    // Passing through a trigger must not also be reported as a collision, on either side.
    EXPECT_EQ(zr->collisions + cr->collisions, 0);
}

TEST(Triggers, ABodyRestingOnATriggerFiresOnce) {
    PhysicsRig rig;
    add_ground(rig.scene());
    GameObject& zone = add_trigger_zone(rig.scene(), {0, 0.5f, 0}, {6, 1, 6});
    // The zone spans y from 0 to 1 and the crate starts inside it, so an overlap present from the
    // start counts as an entry. It then drops only 0.1 to the ground and stays in the zone.
    RigidBody& crate = add_crate(rig.scene(), {0, 0.6f, 0});
    rig.run_seconds(3);
    EXPECT_EQ(zone.get_component<Recorder>()->triggers, 1);
    EXPECT_EQ(crate.get_component<Recorder>()->triggers, 1);
    // The trigger does not hold the crate up: it sinks through to the ground.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST(Collisions, AHitOnAWallReportsOnceWithContactsAndImpactSpeed) {
    PhysicsRig rig;
    GameObject& wall = add_box(rig.scene(), "Wall", {0, 2, 10}, {20, 4, 1});
    wall.add_component<Recorder>();
    RigidBody& crate = add_crate(rig.scene(), {0, 2, 0});
    crate.use_gravity = false;
    crate.set_velocity({0, 0, 10});
    auto* cr = crate.get_component<Recorder>();
    // The wall's near face is at z = 9.5 and the crate's front at 0.5, so the hit comes after
    // about 0.9 s. Stopping at the first report keeps its details from being replaced; the frame
    // limit ends the loop if no hit comes.
    for (int i = 0; i < 90 && cr->collisions == 0; ++i) rig.frame();
    ASSERT_EQ(cr->collisions, 1);
    EXPECT_EQ(cr->last.game_object.get(), &wall);
    EXPECT_EQ(cr->last.transform.get(), &wall.transform());
    EXPECT_EQ(cr->last.collider.get(), wall.get_component<BoxCollider>());
    // The wall has a collider but no RigidBody, so the body in the crate's report is null.
    EXPECT_EQ(cr->last.rigidbody.get(), nullptr);
    // This is the speed before impact, even though the crate has already been stopped or turned
    // back when the value is read.
    EXPECT_NEAR(cr->last.relative_velocity.length(), 10, 0.1f);
    EXPECT_LT(cr->last.relative_velocity.z, 0);   // the wall, seen from the crate, comes at it
    ASSERT_FALSE(cr->last.contacts.empty());
    for (const ContactPoint& p : cr->last.contacts) {
        EXPECT_NEAR(p.point.z, 9.5f, 0.15f);
        EXPECT_NEAR(p.normal.z, -1, 0.05f);   // from the wall toward the crate
        EXPECT_EQ(p.this_collider.get(), crate.get_component<BoxCollider>());
        EXPECT_EQ(p.other_collider.get(), wall.get_component<BoxCollider>());
    }
    auto* wr = wall.get_component<Recorder>();
    EXPECT_EQ(wr->collisions, 1);
    EXPECT_EQ(wr->last.rigidbody.get(), &crate);
    // Each side gets the other's velocity relative to its own: the crate sees 0 - 10 = -10 along
    // z, the wall sees 10 - 0 = 10.
    EXPECT_NEAR(wr->last.relative_velocity.z, 10, 0.1f);
    // Pressed against the wall: once settled, the resting contact does not repeat the report.
    auto push = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The push is added again before every frame; 500 on a mass of 100 is an acceleration
            // of 5, which brings a rebounding crate back to the wall.
            crate.add_force({0, 0, 500});
            rig.frame();
        }
    };
    push(60);
    // The first 60 frames take up any rebound. The count reached then is the baseline that the
    // next 120 frames of steady pressing must not change.
    const int settled = cr->collisions;
    EXPECT_LE(settled, 2);   // at most the rebound off the first hit
    push(120);
    EXPECT_EQ(cr->collisions, settled);
    EXPECT_EQ(wr->collisions, settled);
}

TEST(Collisions, SeparatingAndTouchingAgainFiresAgain) {
    PhysicsRig rig;
    add_ground(rig.scene());
    // Placed exactly touching the ground, with half its height at 0.5, so settling there gives the
    // first report.
    RigidBody& crate = add_crate(rig.scene(), {0, 0.5f, 0});
    rig.run_seconds(0.5f);
    auto* cr = crate.get_component<Recorder>();
    EXPECT_EQ(cr->collisions, 1);
    // The hop must really break the contact: under earthlike gravity, 6 upward lands after about
    // 1.2 s, inside the 2 s run.
    crate.set_velocity({0, 6, 0});   // hop and land
    rig.run_seconds(2);
    EXPECT_EQ(cr->collisions, 2);
}

TEST(Collisions, ChildCollidersFormTheBodyAndReportToIt) {
    PhysicsRig rig;
    add_ground(rig.scene());
    GameObject& root = rig.scene().create_object("Cart");
    root.transform().set_position({0, 1, 0});
    GameObject& part = rig.scene().create_object("Part", &root.transform());
    part.transform().set_local_position({0, -0.5f, 0});
    {
        // The inner braces close the batch before the rig runs, with the root's body and the
        // child's collider both added.
        Scene::Batch batch(rig.scene());
        root.add_component<RigidBody>().mass = 10;
        part.add_component<BoxCollider>().size = {1, 0.2f, 1};
        root.add_component<Recorder>();
    }
    // The part is 0.2 high, so it rests with its centre at 0.1 and the root 0.5 above that, at
    // 0.6.
    rig.run_seconds(2);
    // The child's box, 0.5 below the root, rests on the ground.
    EXPECT_NEAR(root.transform().position().y, 0.6f, 0.05f);
    EXPECT_EQ(root.get_component<Recorder>()->collisions, 1);
    // The report goes to the root, which holds the body, but the contact still names the child's
    // collider that touched.
    EXPECT_EQ(root.get_component<Recorder>()->last.contacts.front().this_collider.get(), part.get_component<BoxCollider>());
}

TEST(Raycasts, FromInsideACarIgnoringItHitTheGroundNotTheCar) {
    PhysicsRig rig;
    GameObject& ground = add_ground(rig.scene());
    TestCar car = build_test_car(rig.scene(), {0, kCarRideHeight, 0}, {}, false);
    const Vec3 inside = car.root->transform().transform_point({0, 0.55f, 0});
    RaycastHit hit;
    // The ray starts within the car, so the body passed last must be skipped for the ground to be
    // reached. With the ground at y = 0, the distance equals the starting height.
    ASSERT_TRUE(raycast(rig.scene(), inside, Vec3::down(), 10, hit, car.body));
    EXPECT_EQ(hit.collider->game_object().name(), ground.name());
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.distance, inside.y, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    // Without ignoring it, a ray from above hits the car's roof first.
    ASSERT_TRUE(raycast(rig.scene(), {0, 5, 0}, Vec3::down(), 10, hit));
    EXPECT_EQ(hit.rigidbody.get(), car.body);
    EXPECT_EQ(hit.collider.get(), car.root->get_component<BoxCollider>());
    EXPECT_NEAR(hit.point.y, kCarRideHeight + 0.85f, 0.01f);
}

TEST(Raycasts, PassThroughTriggersAndStopAtTheNearestHit) {
    PhysicsRig rig;
    add_ground(rig.scene());
    add_trigger_zone(rig.scene(), {0, 3, 0}, {2, 2, 2});
    add_box(rig.scene(), "Shelf", {0, 1, 0}, {2, 0.2f, 2});
    rig.run_frames(2);
    RaycastHit hit;
    // The direction has length 2, yet the distance is in world units: from 10 down to the shelf's
    // top at 1.1 is 8.9. The trigger zone between y = 2 and 4 lies in the way and is passed
    // through.
    ASSERT_TRUE(raycast(rig.scene(), {0, 10, 0}, {0, -2, 0}, 20, hit));
    EXPECT_EQ(hit.collider->game_object().name(), "Shelf");
    EXPECT_NEAR(hit.distance, 8.9f, 1e-3f);
    // A reach of 5 ends at y = 5, above both the zone and the shelf.
    EXPECT_FALSE(raycast(rig.scene(), {0, 10, 0}, Vec3::down(), 5));
    // A zero direction is a miss, not an error.
    EXPECT_FALSE(raycast(rig.scene(), {0, 10, 0}, Vec3::zero(), 50));
}

TEST(Colliders, ShapesMatchTheirSizes) {
    struct Case {
        const char* name;
        float top;   // expected hit height from above
    };
    PhysicsRig rig;
    Scene& s = rig.scene();
    GameObject& box = s.create_object("box");
    box.transform().set_position({0, 0, 0});
    box.add_component<BoxCollider>().size = {1, 3, 1};
    GameObject& sphere = s.create_object("sphere");
    sphere.transform().set_position({5, 0, 0});
    sphere.add_component<SphereCollider>().radius = 2;
    GameObject& capsule = s.create_object("capsule");
    capsule.transform().set_position({10, 0, 0});
    auto& cap = capsule.add_component<CapsuleCollider>();
    cap.radius = 0.5f;
    cap.height = 4;
    GameObject& scaled = s.create_object("scaled");
    scaled.transform().set_position({15, 0, 0});
    scaled.transform().set_local_scale({2, 2, 2});
    scaled.add_component<BoxCollider>().center = {0, 0.5f, 0};   // after the first step: rebuilt
    rig.run_frames(2);
    // Each top is half the height above the origin: 3 / 2 for the box, the radius for the sphere,
    // and 4 / 2 for the capsule, whose height includes its round ends. The scaled box gives (0.5 +
    // 0.5) * 2 = 2, so scale acts on the centre offset as well as the size.
    const Case cases[] = {{"box", 1.5f}, {"sphere", 2}, {"capsule", 2}, {"scaled", 2}};
    // Kept in the same order as the cases, since both are read with one index; the spacing of 5
    // keeps each ray over a single shape.
    const float xs[] = {0, 5, 10, 15};
    for (int i = 0; i < 4; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(raycast(s, {xs[i], 10, 0}, Vec3::down(), 20, hit)) << cases[i].name;
        EXPECT_NEAR(hit.point.y, cases[i].top, 0.02f) << cases[i].name;
        EXPECT_EQ(hit.collider->game_object().name(), cases[i].name);
    }
}

TEST(Colliders, RemovedColliderIsNoLongerHit) {
    PhysicsRig rig;
    GameObject& box = add_box(rig.scene(), "Box", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(raycast(rig.scene(), {0, 5, 0}, Vec3::down(), 10));
    box.set_active(false);
    // Switching the object off or on must show in the very next ray, with no frame run in between.
    EXPECT_FALSE(raycast(rig.scene(), {0, 5, 0}, Vec3::down(), 10));
    box.set_active(true);
    EXPECT_TRUE(raycast(rig.scene(), {0, 5, 0}, Vec3::down(), 10));
    rig.engine.destroy(box);
    // Destroying is checked only after a frame has run, unlike set_active above.
    rig.frame();
    EXPECT_FALSE(raycast(rig.scene(), {0, 5, 0}, Vec3::down(), 10));
}

// Scenery sleeps in the physics world; moved by hand it must still be met where it now stands.
TEST(Colliders, SceneryMovedByHandIsMetAtItsNewPlace) {
    PhysicsRig rig;
    GameObject& wall = add_box(rig.scene(), "Wall", {0, 2, 10}, {20, 4, 1});
    rig.run_seconds(0.2f);
    wall.transform().set_position({0, 2, -10});
    rig.run_seconds(0.1f);
    // A ray toward the old place must miss, or the wall would be standing in both.
    EXPECT_FALSE(raycast(rig.scene(), {0, 2, 0}, Vec3::forward(), 20));
    EXPECT_TRUE(raycast(rig.scene(), {0, 2, 0}, -Vec3::forward(), 20));
    RigidBody& crate = add_crate(rig.scene(), {0, 2, 0});
    crate.use_gravity = false;
    // The moved wall's near face is at z = -9.5, so a crate that meets it stops with its centre
    // near -9; one that got past -10 would have gone through.
    crate.set_velocity({0, 0, -10});
    auto* cr = crate.get_component<Recorder>();
    for (int i = 0; i < 90 && cr->collisions == 0; ++i) rig.frame();
    ASSERT_EQ(cr->collisions, 1);
    EXPECT_EQ(cr->last.game_object.get(), &wall);
    EXPECT_GT(crate.transform().position().z, -10);
}

TEST(Colliders, SurviveASceneLoadIntoTheNextScenesWorld) {
    PhysicsRig rig;
    add_ground(rig.scene());
    RigidBody& crate = add_crate(rig.scene(), {0, 0.5f, 0});
    // Must come before the scene is reset, as the crate reference is used again afterwards.
    rig.engine.keep_across_loads(crate.game_object());
    rig.run_seconds(0.5f);
    Scene& next = rig.engine.reset_scene("Next");
    // The old ground was not kept, so the new scene needs its own for the crate to land on.
    add_ground(next);
    ASSERT_TRUE(crate.live());
    // Lifting the crate makes it fall and land again, so a rest at 0.5 shows both its body and its
    // collider at work in the new scene.
    crate.transform().set_position({0, 3, 0});
    rig.run_seconds(2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(raycast(next, {0, 5, 0}, Vec3::down(), 10));
}

}  // namespace
}  // namespace dl::test
