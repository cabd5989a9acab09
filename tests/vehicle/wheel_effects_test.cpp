/*
 * Puts WheelEffects on the four wheels of a test car and checks when skid trails appear, how they
 * ride along and when they go. The SkidTrails fixture builds ground, car and effects, then lets
 * the car settle; a test then feeds in slip through HoldMotion or brake state through the disabled
 * CarPhysics, steps the rig, and inspects the scene for objects named SkidTrail. A trail is a
 * child of its wheel while the skid lasts and moves under one shared detached parent afterwards,
 * so the helpers tell live trails from left ones by their parent. The last test stands apart and
 * only reads the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Registry.h"
#include "platform/physics/test_track.h"
#include "render/TrailRenderer.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/WheelEffects.h"

#include "kit/Cases.h"
#include "kit/LogCapture.h"

namespace {

using dl::test::kCarRideHeight;

// Deliberately not the identity, so a trail that took the wheel's or the world's rotation instead
// of its template's would show up in the comparison.
const dl::Quat kTemplateRotation = dl::quat_from_euler(90, 0, 0);

// The trail template "SkidTrail": a ribbon laid flat, with a rotation of its own.
class TrailTemplate final : public dl::ContentSource {
public:
    // Only instantiate does real work here: the fixture builds its scene by hand, so there is no
    // scene to offer, and a clone request throws.
    bool has_scene(std::string_view) const override { return false; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override { return nullptr; }
    dl::GameObject& instantiate(dl::Scene& scene, std::string_view name, dl::Transform* parent) override {
        // Throwing for an unknown name is what the missing-template test relies on when it sets
        // the prefab to "Nope".
        if (name != "SkidTrail") throw std::runtime_error("no template \"" + std::string(name) + "\"");
        dl::GameObject& go = scene.create_object("SkidTrail", parent);
        go.transform().set_rotation(kTemplateRotation);
        go.add_component<dl::TrailRenderer>().align_to_ground = true;
        return go;
    }
    dl::GameObject& clone(dl::Scene&, const dl::GameObject&, dl::Transform*) override {
        throw std::runtime_error("no clones");
    }
};

// Holds the car body's velocity every physics step, so the wheels' slip is what a test asks.
class HoldMotion final : public dl::Behaviour {
public:
    dl::RigidBody* body = nullptr;
    // While this is empty the body is left to gravity and its suspension, which the settling in
    // SetUp and the jump test need.
    std::optional<dl::Vec3> velocity;
    void fixed_update() override {
        if (!velocity) return;
        body->set_velocity(*velocity);
        // Clearing the spin as well keeps the car's heading, so a sideways velocity stays sideways
        // to the wheels for the whole test.
        body->set_angular_velocity({});
    }
};

class SkidTrails : public testing::Test {
protected:
    void SetUp() override {
        rig.engine.set_content(&content);
        dl::test::add_ground(rig.scene());
        car = dl::test::build_test_car(rig.scene(), {0, kCarRideHeight, 0}, {}, false);
        hold = &car.root->add_component<HoldMotion>();
        // fixed_update dereferences body as soon as a velocity is set, so this must be filled in
        // before any test sets one.
        hold->body = car.body;
        {
            // The player car's controller, switched off: the tests set what it publishes.
            dl::Scene::Batch batch(rig.scene());
            player = &car.root->add_component<CarPhysics>();
            player->set_enabled(false);
        }
        for (int i = 0; i < 4; ++i) {
            effects[i] = &car.wheels[i]->game_object().add_component<WheelEffects>();
            effects[i]->skidTrailPrefab = "SkidTrail";
        }
        steps(50);  // settles on its wheels
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rig.frame(0.02f);
    }
    // Rounds rather than truncates, because a quotient such as 0.5 / 0.02 may land just below 25
    // in floating point and would then lose a step.
    void seconds(float s) { steps(static_cast<int>(std::lround(s / 0.02f))); }
    // Counts trails on wheels and detached ones alike, leaving out those already marked for
    // destruction.
    std::vector<dl::GameObject*> trails() {
        std::vector<dl::GameObject*> out;
        for (const auto& go : rig.scene().objects())
            if (go->name() == "SkidTrail" && !go->destroying()) out.push_back(go.get());
        return out;
    }
    // Looks only at the wheel's direct children, so it returns null once the trail has been moved
    // to the detached parent, even though the trail still exists.
    dl::GameObject* trail_of(int wheel) const {
        for (dl::Transform* c : car.wheels[wheel]->transform().children())
            if (c->game_object().name() == "SkidTrail") return &c->game_object();
        return nullptr;
    }
    // Searched by name on each call instead of being cached, since one test destroys this parent
    // and expects another in its place. Null when there is none.
    dl::Transform* detached() {
        dl::GameObject* go = rig.scene().find("Skid Trails - Detached");
        return go ? &go->transform() : nullptr;
    }
    // The default of 20 is well above the limit of 5, and switching the brake off leaves the speed
    // at 20, so the brake flag alone ends the skid.
    void brake(bool on, float mph = 20) {
        player->Brake = on;
        player->Mph = mph;
    }

    dl::test::PhysicsRig rig;
    TrailTemplate content;
    dl::test::TestCar car;
    HoldMotion* hold = nullptr;
    CarPhysics* player = nullptr;
    WheelEffects* effects[4] = {};
    dl::test::LogCapture log_capture;
    // A reference bound when the fixture is constructed, so log_capture has to stay declared
    // before it.
    std::vector<std::string>& log = log_capture.lines;
};

struct SlipCase {
    float lateral_speed;  // m/s, to the car's right
    bool slides;
    friend std::ostream& operator<<(std::ostream& os, const SlipCase& c) {
        return os << "lateral " << c.lateral_speed;
    }
};

// Runs the fixture's SetUp afresh for each table row, so no trail carries over from one speed to
// the next.
class SlipThreshold : public SkidTrails, public testing::WithParamInterface<SlipCase> {};

TEST_P(SlipThreshold, ASlidingWheelLaysATrail) {
    const SlipCase c = GetParam();
    hold->velocity = dl::Vec3{c.lateral_speed, 0, 0};
    steps(5);
    // The measured slip is checked before the trails, so a change in the wheel model that moves a
    // row across 0.13 is reported as such and not as a trail fault. For example, 0.5 * tan(0.134)
    // is about 0.067 m/s and gives a slip of 0.134, just over; the 0.126 row falls just under. The
    // negative row shows that the direction of the slide does not matter.
    const float slip = std::fabs(car.wheels[3]->sideways_slip());
    ASSERT_EQ(slip > 0.13f, c.slides) << "slip " << slip << " is on the wrong side of the threshold";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trail_of(i) != nullptr, c.slides) << "wheel " << i << ", slip " << slip;
    EXPECT_EQ(trails().size(), c.slides ? 4u : 0u);
}

// Slip angle = atan(lateral / 0.5) for a car not rolling forward.
INSTANTIATE_TEST_SUITE_P(Table, SlipThreshold,
                         testing::Values(SlipCase{0, false}, SlipCase{0.5f * std::tan(0.126f), false},
                                         SlipCase{0.5f * std::tan(0.134f), true},
                                         SlipCase{-0.5f * std::tan(0.134f), true}, SlipCase{2, true}),
                                         dl::test::case_name);

struct BrakeCase {
    bool brake, handbrake;
    float mph;
    bool marks;
    friend std::ostream& operator<<(std::ostream& os, const BrakeCase& c) {
        os << (c.brake ? "brake " : "") << (c.handbrake ? "handbrake " : "");
        // Keeps the row without either brake readable: it prints as "no brake 60 mph", while the
        // row with both prints as "brake handbrake 60 mph".
        if (!c.brake && !c.handbrake) os << "no brake ";
        return os << c.mph << " mph";
    }
};

class BrakingMarks : public SkidTrails, public testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakingMarks, ThePlayerBrakingAboveFiveMarksEveryGroundedWheel) {
    const BrakeCase c = GetParam();
    // The car itself stands still; the speed comes from the published Mph alone. The limit is
    // strict: 5.01 marks the road and exactly 5 does not, for the handbrake as for the brake.
    player->Brake = c.brake;
    player->Handbrake = c.handbrake;
    player->Mph = c.mph;
    steps(2);
    // Rules out sideways slip as the cause, so any trail found below must come from braking.
    ASSERT_LT(std::fabs(car.wheels[0]->sideways_slip()), 0.01f) << "not sliding";
    EXPECT_EQ(trails().size(), c.marks ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BrakingMarks,
                         testing::Values(BrakeCase{true, false, 5.01f, true}, BrakeCase{true, false, 5, false},
                                         BrakeCase{false, true, 20, true}, BrakeCase{false, true, 5, false},
                                         BrakeCase{true, true, 60, true}, BrakeCase{false, false, 60, false}),
                                         dl::test::case_name);

TEST_F(SkidTrails, OneTrailPerSkidRidesUnderTheWheel) {
    brake(true);
    // Straight ahead at 5 m/s there is no sideways slip, so the brake alone keeps the skid going.
    // The 101 steps of 0.02 s cover about 10.1 m, which is why the last check can ask for more
    // than 9.
    hold->velocity = dl::Vec3{0, 0, 5};
    steps(1);
    dl::GameObject* trail = trail_of(3);
    ASSERT_NE(trail, nullptr);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(dot(trail->transform().rotation(), kTemplateRotation)), 1, 1e-5f) << "the template's rotation";
    seconds(2);
    EXPECT_EQ(trail_of(3), trail);
    EXPECT_EQ(trails().size(), 4u) << "no pile-up while the skid goes on";
    const float radius = car.wheels[3]->radius;
    const dl::Vec3 local = trail->transform().local_position();
    // The trail sits 4 cm above the bottom of the wheel, measured from the wheel transform's
    // origin.
    EXPECT_NEAR(distance(local, dl::Vec3{0, -(radius - 0.04f), 0}), 0, 1e-5f);
    const dl::Vec3 under = car.wheels[3]->transform().position() - car.wheels[3]->transform().up() * (radius - 0.04f);
    EXPECT_NEAR(distance(trail->transform().position(), under), 0, 1e-4f);
    EXPECT_GT(car.root->transform().position().z, 9) << "carried along as the car moved";
}

TEST_F(SkidTrails, AStoppedTrailStaysBehindForTenSeconds) {
    brake(true);
    steps(10);
    // A Ref and not a raw pointer, because the object is destroyed during the test and the Ref
    // then tests false.
    dl::Ref<dl::GameObject> trail = trail_of(2);
    ASSERT_TRUE(trail);
    const dl::Vec3 at = trail->transform().position();
    brake(false);
    steps(1);
    ASSERT_NE(detached(), nullptr);
    EXPECT_EQ(trail->transform().parent(), detached());
    EXPECT_NEAR(distance(trail->transform().position(), at), 0, 1e-4f) << "left where it lay";
    EXPECT_EQ(trail_of(2), nullptr);
    // With the one step above, this makes 496 steps or 9.92 s since the brake was let go; the 10
    // steps that follow bring it to 10.12 s, so the removal has to fall between the two checks.
    seconds(9.9f);
    EXPECT_TRUE(trail) << "still there before 10 s";
    seconds(0.2f);
    EXPECT_FALSE(trail) << "removed after 10 s";
    EXPECT_TRUE(trails().empty());
}

TEST_F(SkidTrails, AJumpEndsTheTrailAndLandingStartsANewOne) {
    brake(true);
    steps(5);
    dl::Ref<dl::GameObject> first = trail_of(0);
    ASSERT_TRUE(first);
    // Lifts the car by its transform with the brake still on, so losing contact with the ground is
    // the only thing that can end the trail.
    car.root->transform().set_position(car.root->transform().position() + dl::Vec3{0, 1.5f, 0});
    steps(2);
    EXPECT_EQ(trail_of(0), nullptr) << "detached as soon as the wheel leaves the ground";
    EXPECT_EQ(first->transform().parent(), detached());
    // The cap of 200 steps, 4 s, keeps a car that never lands from hanging the test; the assertion
    // after it then fails instead.
    for (int i = 0; i < 200 && !car.wheels[0]->is_grounded(); ++i) steps(1);
    ASSERT_TRUE(car.wheels[0]->is_grounded());
    steps(1);
    dl::GameObject* second = trail_of(0);
    ASSERT_NE(second, nullptr) << "a new trail on landing";
    EXPECT_NE(second, first.get());
    EXPECT_TRUE(first) << "the first one fades on its own time";
}

TEST_F(SkidTrails, RepeatedSkidsDoNotPileUp) {
    for (int cycle = 0; cycle < 30; ++cycle) {
        brake(true);
        seconds(0.5f);
        brake(false);
        seconds(0.5f);
    }
    // A trail lives 10 s after its skid: about ten skids' worth per wheel at any time.
    EXPECT_LE(detached()->child_count(), 4 * 11);
    // A cycle lasts 1 s and leaves four trails, so about ten cycles' worth, 40 trails, are alive
    // at the end. The bounds of 36 and 44 allow one cycle either way.
    EXPECT_GE(detached()->child_count(), 4 * 9);
    seconds(10.1f);
    EXPECT_EQ(detached()->child_count(), 0);
    EXPECT_TRUE(trails().empty());
}

TEST_F(SkidTrails, TheDetachedParentIsSharedAndMadeAgainWhenGone) {
    auto parents = [&] {
        int n = 0;
        for (const auto& go : rig.scene().objects())
            if (go->name() == "Skid Trails - Detached" && !go->destroying()) ++n;
        return n;
    };
    // Holds before any skid has happened: the four wheels have already agreed on a single parent
    // while settling.
    EXPECT_EQ(parents(), 1);
    dl::GameObject* first = &detached()->game_object();
    rig.engine.destroy(*first);
    steps(2);
    EXPECT_EQ(parents(), 1);
    EXPECT_NE(detached(), nullptr);
    EXPECT_EQ(WheelEffects::skidTrailsDetachedParent.get(), detached());
}

TEST_F(SkidTrails, AMissingTemplateIsReportedOnceAndNothingBreaks) {
    for (auto* e : effects) e->skidTrailPrefab = "Nope";
    for (int cycle = 0; cycle < 3; ++cycle) {
        brake(true);
        steps(3);
        brake(false);
        steps(3);
    }
    EXPECT_TRUE(trails().empty());
    // Three skids on four wheels make twelve chances to complain, so four lines mean each wheel
    // reports only its first failure.
    EXPECT_EQ(log.size(), 4u) << "one line per wheel";
    for (const auto& l : log) EXPECT_NE(l.find("skidTrailPrefab"), std::string::npos) << l;
}

TEST_F(SkidTrails, APlayerCarThatIsMissingIsLookedUpAgain) {
    car.root->set_tag("Untagged");
    // The old effects started while the car was tagged as the player, so they are removed and a
    // new one is added after the tag has changed. The effects array must not be used after this.
    for (auto* e : effects) rig.engine.destroy(*e);
    steps(1);
    // A wheel that finds no player car when it starts: braking cannot mark the road...
    auto& e = car.wheels[0]->game_object().add_component<WheelEffects>();
    e.skidTrailPrefab = "SkidTrail";
    brake(true);
    steps(3);
    EXPECT_TRUE(trails().empty());
    // ...until the car turns up.
    car.root->set_tag("Player");
    steps(2);
    // Just one trail, because only wheel 0 has an effect now.
    EXPECT_EQ(trails().size(), 1u);
    EXPECT_NE(trail_of(0), nullptr);
}

TEST(WheelEffectsRegistry, NamesItsTemplate) {
    const dl::TypeInfo* t = dl::Registry::instance().find("WheelEffects");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->field("skidTrailPrefab"), nullptr);
    EXPECT_EQ(t->field("skidTrailPrefab")->kind, "template");
}

}  // namespace
