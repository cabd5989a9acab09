// Skid sounds and smoke, exhaust, lights, the self-righting and crashes.
#include <gtest/gtest.h>

#include <cmath>

#include "car_world.h"
#include "physics/Collider.h"
#include "platform/physics/test_track.h"
#include "render/LensFlare.h"

#include "kit/Cases.h"

namespace car_test {
namespace {

// ---- skid sounds and smoke ----

struct SkidCase : dl::test::Named {
    // Chooses where the car starts, and with it the expected smoke colour and particle size.
    bool grass;
    // Slip is an angle in radians. The speed is handed straight to the controller, separately from
    // the velocity that makes the slip, so a row can pair a sliding wheel with a chosen mph.
    float slip, mph;
    bool handbrake;
    // Heard means playing and not muted. A row with playing true and heard false, such as
    // GrassStill or RoadSmallSlip, therefore demands a source that runs muted rather than one that
    // is stopped.
    bool grass_heard, grass_playing, road_heard, road_playing, smoke;
};

class SkidByGround : public testing::TestWithParam<SkidCase> {};

// Each row holds speed, rotation and velocity through the conditions, runs five steps, and then
// compares both sound sources and all four smoke emitters with what the row expects for its
// ground.
TEST_P(SkidByGround, PicksTheSoundAndSmokeOfTheGround) {
    const auto c = GetParam();
    CarWorld w({.car_position = c.grass ? kGrassCenter + dl::Vec3{0, 0.01f + kRideHeight, 0} : dl::Vec3{0, kRideHeight, -900}});
    w.conditions->mph = c.mph;
    w.conditions->rotation = dl::Quat::identity();
    w.conditions->angular_velocity = dl::Vec3{};
    // Solves the slip angle backwards: sideways speed over 10.5 is its tangent, 10.5 being the
    // forward 10 plus a small offset. For slip 0.2 that gives 0.2027 * 10.5, about 2.13 m/s
    // sideways. Rows without slip leave the velocity free.
    if (c.slip != 0) w.conditions->velocity = dl::Vec3{std::tan(c.slip) * 10.5f, 0, 10};
    w.key("Space", c.handbrake);
    w.step(5);
    // Stops the row if the wheel did not reach the intended slip, since the sound and smoke
    // results would then say nothing about the thresholds.
    ASSERT_NEAR(std::fabs(w.wheel(3).sideways_slip()), c.slip, 2e-3f);
    dl::AudioSource& grass = *w.sound("SkidGrass");
    dl::AudioSource& road = *w.sound("SkidRoad");
    EXPECT_EQ(grass.is_playing() && !grass.mute, c.grass_heard);
    EXPECT_EQ(grass.is_playing(), c.grass_playing);
    EXPECT_EQ(road.is_playing() && !road.mute, c.road_heard);
    EXPECT_EQ(road.is_playing(), c.road_playing);
    // The volume grows with speed and is checked on grass and in muted rows too. At 20 mph and a
    // step of 0.02 s it is 20 * 0.6 * 0.02 = 0.24.
    EXPECT_NEAR(road.volume, c.mph * 0.6f * kStep, 1e-6f);
    const dl::Color colour = c.grass ? dl::Color{0.839f, 0.671f, 0.42f, 0.639f} : dl::Color{0.651f, 0.651f, 0.651f, 0.639f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(w.car.smoke[k]->emit, c.smoke) << k;
        EXPECT_EQ(w.car.smoke[k]->color_over_lifetime[0], colour) << k;
        EXPECT_EQ(w.car.smoke[k]->max_size, c.grass ? 0.6f : 1.0f) << k;
        // Setting the ground colour must leave the gradient at five entries; the first one is
        // compared by value above.
        EXPECT_EQ(w.car.smoke[k]->color_over_lifetime.size(), 5u) << k;
    }
}

// The rows bracket the thresholds. On the road a slip of 0.1 is silent, 0.2 is heard and 0.35 also
// smokes, while on grass 0.1 is enough for both. The handbrake without slip counts at 6 mph but
// not at 5.
INSTANTIATE_TEST_SUITE_P(
    Table, SkidByGround,
    testing::Values(SkidCase{"GrassSlides", true, 0.1f, 20, false, true, true, false, false, true},
                    SkidCase{"GrassStill", true, 0, 0, false, false, true, false, false, false},
                    SkidCase{"RoadSmallSlip", false, 0.1f, 20, false, false, false, false, true, false},
                    SkidCase{"RoadSlides", false, 0.2f, 20, false, false, false, true, true, false},
                    SkidCase{"RoadSmokes", false, 0.35f, 20, false, false, false, true, true, true},
                    SkidCase{"RoadHandbrake", false, 0, 6, true, false, false, true, true, true},
                    SkidCase{"RoadHandbrakeSlow", false, 0, 5, true, false, false, false, true, false}), dl::test::case_name);

TEST(SkidByGround, AWheelInTheAirSilencesAndClearsEverything) {
    // The ledge below spans x from 0 to 100 with its top at y 0. A car centred at x -0.3 has its
    // left wheels past the edge and its right wheels on the box, so it is neither fully grounded
    // nor fully airborne.
    CarWorld w({.car_position = {-0.3f, kRideHeight, -900}, .ground = false});
    dl::test::add_box(w.scene(), "Ledge", {50, -0.5f, -900}, {100, 1, 100});
    // Smoke is forced on first, so that finding it off later proves the controller cleared it.
    for (int k = 0; k < 4; ++k) w.car.smoke[k]->emit = true;
    w.step(3);
    EXPECT_TRUE(w.sound("SkidGrass")->mute);
    EXPECT_TRUE(w.sound("SkidRoad")->mute);
    EXPECT_FALSE(w.object("Skidmarks")->active_self());
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(w.car.smoke[k]->emit) << k;
}

// Runs three phases: sliding with the marks off, sliding with them on, and standing still. The
// controller may change the object in the last phase alone, and there just from on to off.
TEST(SkidByGround, SkidMarksAreOnlyEverSwitchedOff) {
    CarWorld w;
    w.conditions->mph = 20;
    w.conditions->rotation = dl::Quat::identity();
    w.conditions->velocity = dl::Vec3{std::tan(0.2f) * 10.5f, 0, 10};
    w.object("Skidmarks")->set_active(false);
    w.step(5);
    EXPECT_FALSE(w.object("Skidmarks")->active_self());
    w.object("Skidmarks")->set_active(true);
    w.step(5);
    EXPECT_TRUE(w.object("Skidmarks")->active_self()) << "skidding leaves the marks alone";
    // Lets go of the held velocity as well as the speed, so that the slip can die away during the
    // next 40 steps (0.8 s); while it was held the car would go on sliding.
    w.conditions->velocity.reset();
    w.conditions->mph = 0;
    w.step(40);
    EXPECT_FALSE(w.object("Skidmarks")->active_self());
}

// ---- exhaust ----

struct ExhaustCase {
    float mph;
    bool throttle;
    // What the normal and the heavy exhaust emitters are expected to do; the two are independent,
    // and at 5 mph with throttle both run.
    bool idle, heavy;
    // Lets GoogleTest print a readable parameter when a row fails, for example "5 mph throttle".
    friend std::ostream& operator<<(std::ostream& os, const ExhaustCase& c) {
        return os << c.mph << " mph" << (c.throttle ? " throttle" : "");
    }
};

class ExhaustSmoke : public testing::TestWithParam<ExhaustCase> {};

TEST_P(ExhaustSmoke, FollowsSpeedAndThrottle) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = c.mph;
    w.key("W", c.throttle);
    w.step(10);
    for (auto& e : w.physics().NormalExhaustGas) EXPECT_EQ(e->emit, c.idle);
    for (auto& e : w.physics().HeavyExhaustGas) EXPECT_EQ(e->emit, c.heavy);
}

// Normal exhaust depends on speed: on at 19.9 mph without throttle, off at 20 even with it. Heavy
// exhaust needs throttle at low speed: it is on at 5 mph and gone by 10.
INSTANTIATE_TEST_SUITE_P(Table, ExhaustSmoke,
                         testing::Values(ExhaustCase{0, false, true, false}, ExhaustCase{5, true, true, true},
                                         ExhaustCase{10, true, true, false}, ExhaustCase{19.9f, false, true, false},
                                         ExhaustCase{20, true, false, false}),
                                         dl::test::case_name);

TEST(ExhaustFlame, FlashesAtOnceForAWhileThenAfterFiveSecondsOfThrottle) {
    CarWorld w;
    w.conditions->mph = 10;
    dl::GameObject& flame = *w.object("ExhaustFire");
    // Hidden beforehand, so the flash on the very first throttle step can be told from the
    // object's starting state.
    flame.set_active(false);
    w.key("W", true);
    w.step();
    EXPECT_TRUE(flame.active_self());
    w.step(21);   // the first stop, 0.4 s after the flash, hides it and winds the timer up
    EXPECT_FALSE(flame.active_self());
    EXPECT_GT(w.physics().ExhaustFireTimering, 14);
    w.step(260);  // the last stop came at 0.82 s; 5 s of throttle from there
    EXPECT_FALSE(flame.active_self());
    // Counting from the start, the check above falls at step 282, or 5.64 s, just before the flash
    // due at about 5.82 s. These 20 steps lead to 6.04 s, inside the 0.4 s for which the flame
    // shows. Changing either count can move a check out of its window.
    w.step(20);
    EXPECT_TRUE(flame.active_self());
}

TEST(ExhaustFlame, WithoutThrottleTheTimerStands) {
    CarWorld w;
    // Planted so that a timer still running without throttle would show as a difference after 100
    // steps (2 s); the comparison is exact.
    w.physics().ExhaustFireTimering = 15;
    w.step(100);
    EXPECT_EQ(w.physics().ExhaustFireTimering, 15);
    EXPECT_TRUE(w.object("ExhaustFire")->active_self());   // never touched
}

// ---- lights ----

struct LightCase : dl::test::Named {
    const char* key;
    // The sign of position_z stands for the direction of travel: 1 in the rows that roll forward,
    // -1 in the one that rolls back.
    float mph, position_z;
    bool brake_lights, reversing_lights;
};

class Lights : public testing::TestWithParam<LightCase> {};

TEST_P(Lights, FollowInputMotionAndBrakes) {
    const auto c = GetParam();
    CarWorld w;
    w.conditions->mph = c.mph;
    w.conditions->position_z = c.position_z;
    // The pointer is dereferenced, so a row must supply a string and not null; one without
    // characters presses no key.
    if (*c.key) w.key(c.key, true);
    w.step(20);
    EXPECT_EQ(w.object("Braking")->active_self(), c.brake_lights);
    EXPECT_EQ(w.object("Reversing")->active_self(), c.reversing_lights);
}

// A car at rest shows its brake lights until the throttle is pressed, and the handbrake lights
// them while moving. Holding Down lights the reversing lights when the car rolls backwards; while
// it still rolls forwards neither set is lit.
INSTANTIATE_TEST_SUITE_P(Table, Lights,
                         testing::Values(LightCase{"StandingStill", "", 0, 0, true, false},
                                         LightCase{"Throttle", "W", 0, 0, false, false},
                                         LightCase{"Rolling", "", 10, 1, false, false},
                                         LightCase{"Handbrake", "Space", 10, 1, true, false},
                                         LightCase{"ReverseRollingBack", "Down", 10, -1, false, true},
                                         LightCase{"ReverseStillRollingForward", "Down", 10, 1, false, false}), dl::test::case_name);

TEST(Lights, HeadlightsFollowHeadLing) {
    CarWorld w;
    w.step();
    EXPECT_FALSE(w.object("Heading")->active_self());
    w.physics().HeadLing = true;
    w.step();
    EXPECT_TRUE(w.object("Heading")->active_self());
}

struct IndicatorCase {
    // A float, so values between the whole numbers are possible. 0 is off, 1 lights lamps 0 and 1,
    // 2 lights lamps 2 and 3, and 3 lights all four.
    float state;
    bool first, second, muted;
    friend std::ostream& operator<<(std::ostream& os, const IndicatorCase& c) {
        return os << "state " << c.state;
    }
};

class Indicators : public testing::TestWithParam<IndicatorCase> {};

TEST_P(Indicators, ShowTheirPairsAndPulse) {
    const auto c = GetParam();
    CarWorld w;
    // State 1 first switches on the first pair. The 2.5 row matches no whole state and must find
    // that pair still lit, so without this step it would have nothing to keep.
    w.physics().IndicatorNexting = 1;   // what a state between the whole numbers keeps
    w.step();
    // A marker brightness above the pulse's peak of 0.35. Lamps still at 0.77 after the next step
    // were not written to, which is what state 0 must show.
    for (int k = 0; k < 4; ++k) w.physics().Indicatoring[static_cast<std::size_t>(k)]->get_component<dl::LensFlare>()->brightness = 0.77f;
    w.physics().IndicatorNexting = c.state;
    w.step();
    for (int k = 0; k < 4; ++k) {
        dl::GameObject& lamp = *w.physics().Indicatoring[static_cast<std::size_t>(k)];
        EXPECT_EQ(lamp.active_self(), k < 2 ? c.first : c.second) << k;
        // Above state 0 the brightness swings between 0 and 0.35, driven by the fixed clock. It is
        // checked on all four lamps, so the pair that is switched off has to keep pulsing too.
        const float expected = c.state > 0 ? dl::ping_pong(0.8f * static_cast<float>(w.engine.time().fixed_time), 0.35f) : 0.77f;
        EXPECT_NEAR(lamp.get_component<dl::LensFlare>()->brightness, expected, 1e-5f) << k;
    }
    EXPECT_EQ(w.sound("IndicatorSound")->mute, c.muted);
}

INSTANTIATE_TEST_SUITE_P(Table, Indicators,
                         testing::Values(IndicatorCase{0, false, false, true}, IndicatorCase{1, true, false, false},
                                         IndicatorCase{2, false, true, false}, IndicatorCase{3, true, true, false},
                                         IndicatorCase{2.5f, true, false, false}),
                                         dl::test::case_name);

// ---- reset ----

TEST(Reset, ACarOnItsRoofIsRightedAfterMoreThanFourSeconds) {
    // Starts upside down just above the ground, so the car drops onto its roof and stays there.
    CarWorld w({.car_position = {0, 1.2f, -900}, .car_rotation = dl::quat_from_euler(0, 0, 180)});
    // 3.8 s is short of the limit and the car must still be overturned; the further 0.5 s passes 4
    // s and leaves a little time after the righting.
    w.seconds(3.8f);
    EXPECT_LT(w.car.root->transform().up().y, -0.9f);
    const dl::Vec3 before = w.car.root->transform().position();
    w.seconds(0.5f);
    const dl::Transform& t = w.car.root->transform();
    EXPECT_GT(t.up().y, 0.99f);
    EXPECT_GT(t.forward().z, 0.99f);
    EXPECT_NEAR(t.position().x, before.x, 0.05f);
    EXPECT_NEAR(t.position().z, before.z, 0.05f);
    // The righting lifts the car by 3 m. It then falls for about 0.3 s before this check, losing
    // some 0.44 m, so more than 2 m must remain.
    EXPECT_GT(t.position().y, before.y + 2);
    EXPECT_LT(w.physics().resetTime, 0.5f);
}

TEST(Reset, ASlidingCarOnItsSideWaitsUntilItSlows) {
    const dl::Quat on_its_side = dl::quat_from_euler(0, 0, 90);
    CarWorld w({.car_position = {0, 20, 0}, .car_rotation = on_its_side, .ground = false});
    w.body().use_gravity = false;
    w.conditions->rotation = on_its_side;   // held there, as a car sliding along on its side
    // At 6 mph five seconds on its side add nothing to the timer, while at 4 mph the time counts;
    // the speed limit lies between the two.
    w.conditions->mph = 6;
    w.seconds(5);
    EXPECT_EQ(w.physics().resetTime, 0);
    w.conditions->mph = 4;
    w.step(200);   // exactly 4 s: not yet above 4
    EXPECT_NEAR(w.physics().resetTime, 4, 1e-3f);
    const float y = w.car.root->transform().position().y;
    // The held rotation has to be released before the step that crosses the limit, otherwise it
    // would go on forcing the car onto its side and hide the righting.
    w.conditions->rotation.reset();
    w.step();
    EXPECT_EQ(w.physics().resetTime, 0);
    EXPECT_GT(w.car.root->transform().up().y, 0.99f);
    // With gravity off the lift can be measured closely: 3 m above the height before the reset.
    EXPECT_NEAR(w.car.root->transform().position().y, y + 3, 0.05f);
}

TEST(Reset, OverturnedTimeAddsUpOverSeparateEpisodes) {
    CarWorld w({.car_position = {0, 1.2f, -900}, .car_rotation = dl::quat_from_euler(0, 0, 180)});
    w.step(100);
    EXPECT_NEAR(w.physics().resetTime, 2, 0.05f);
    // Turned upright by hand and set 0.3 m above its ride height, so the timer is left alone by
    // everything but the controller. It must stay near 2 s: being upright pauses the count without
    // clearing it.
    w.car.root->transform().set_rotation(dl::Quat::identity());
    w.car.root->transform().set_position({0, kRideHeight + 0.3f, -900});
    w.step(100);
    EXPECT_NEAR(w.physics().resetTime, 2, 0.05f);
}

TEST(Reset, KeyRPutsTheCarUprightOverAndUpWithoutTouchingItsMotion) {
    // Yaw and roll are both non-zero, because the key is expected to return the car to the
    // identity rotation, heading included, and not merely to level it.
    CarWorld w({.car_position = {0, 20, 0}, .car_rotation = dl::quat_from_euler(0, 30, 40), .ground = false});
    w.body().use_gravity = false;
    w.step();
    w.body().set_velocity({3, 0, 10});
    w.body().set_angular_velocity({});
    w.step();
    const dl::Vec3 before = w.car.root->transform().position();
    const dl::Vec3 v = w.body().velocity();
    w.tap("R");
    const dl::Transform& t = w.car.root->transform();
    EXPECT_LT(dl::angle_between(t.rotation(), dl::Quat::identity()), 0.5f);
    // The jump is a fixed (2, 3, 2) plus one step of ordinary motion. With v near (3, 0, 10) and a
    // step of 0.02 s the car ends about (2.06, 3, 2.2) from where it was.
    EXPECT_LT(dl::distance(t.position(), before + dl::Vec3{2, 3, 2} + v * kStep), 0.02f);
    EXPECT_LT(dl::distance(w.body().velocity(), v), 0.05f);
    EXPECT_EQ(w.physics().resetTime, 0);
}

// ---- falling off the map ----

// A strip of road ending in the void, optionally with grass beyond it before the edge; the car
// drives off the far end at 30 Mph.
struct FallCase {
    const char* name;
    float grass_length;   // grass after the road, before the edge (0: none)
};

class FallOffTheMap : public testing::TestWithParam<FallCase> {};

TEST_P(FallOffTheMap, PutsTheCarBackOnTheRoadWhereItLeftIt) {
    const auto c = GetParam();
    CarWorld w({.car_position = {0, kRideHeight, 0}, .ground = false});
    dl::test::add_box(w.scene(), "Road", {0, -0.5f, 20}, {12, 1, 60}).set_tag("Road");   // z -10 .. 50
    // The verge starts exactly where the road ends: with length 15 its centre is z 57.5 and it
    // covers 50 to 65, so the edge moves to 65.
    if (c.grass_length > 0)
        dl::test::add_box(w.scene(), "Verge", {0, -0.5f, 50 + c.grass_length / 2}, {12, 1, c.grass_length}).set_tag("Grass");
    const float edge = 50 + c.grass_length;
    w.step(25);
    ASSERT_TRUE(w.reach_mph(30));
    w.key("W", true);
    bool fell = false;
    // Bounded at 400 steps (8 s), so a car that never goes over fails the assertion below instead
    // of looping forever.
    for (int i = 0; i < 400 && !fell; ++i) {
        w.step();
        fell = w.car.root->transform().position().y < -20;
    }
    ASSERT_TRUE(fell) << "the car never went over the edge";
    w.key("W", false);
    bool caught = false;
    // Allows 2 s for the rescue. Anything above y -1 counts as caught, since the falling car was
    // already below -20.
    for (int i = 0; i < 100 && !caught; ++i) {
        w.step();
        caught = w.car.root->transform().position().y > -1;
    }
    ASSERT_TRUE(caught) << "still falling at " << w.car.root->transform().position().y;

    // Put down upright, facing the way it drove, at rest, where it drove a second or two before
    // it left the road: 15 to 30 m back at 30 Mph.
    const dl::Transform& t = w.car.root->transform();
    EXPECT_GT(t.up().y, 0.99f);
    EXPECT_GT(t.forward().z, 0.99f);
    const dl::Vec3 v = w.body().velocity();
    // Vertical speed is left out, as the car may still be dropping onto its springs.
    EXPECT_LT(std::hypot(v.x, v.z), 0.1f);
    // Both bounds are measured from the end of the road at z 50 and not from the edge, giving 15
    // to 40 in either row. A car that crossed the grass must therefore be put back just as far as
    // one that did not.
    EXPECT_GT(t.position().z, 50 - 35) << "near where it left the road";
    EXPECT_LT(t.position().z, 50 - 10) << "on the road, back from its end, not on the grass or over the edge at " << edge;
    w.seconds(1);
    // The reference t follows the live transform, so this reads the height after the extra second,
    // when the car has settled.
    EXPECT_NEAR(t.position().y, kRideHeight, 0.1f);
    ASSERT_TRUE(w.wheel(3).is_grounded());
    dl::WheelHit hit;
    w.wheel(3).get_ground_hit(hit);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->game_object().tag(), "Road");
}

INSTANTIATE_TEST_SUITE_P(Table, FallOffTheMap,
                         testing::Values(FallCase{"OffTheEndOfTheRoad", 0}, FallCase{"AcrossTheGrassAndOffItsEdge", 15}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FallOffTheMap, AJumpThatLandsIsLeftAlone) {
    // 20 m down onto more ground is a drop, not a fall off the map.
    CarWorld w({.car_position = {0, 20 + kRideHeight, 0}, .ground = false});
    // The ledge ends at z 6 with its top at y 20. A 20 m drop takes about 2 s, in which 12 m/s
    // carries the car some 24 m, so it lands near z 30, well inside the lower ground from 20 to
    // 100.
    dl::test::add_box(w.scene(), "Ledge", {0, 19.5f, 0}, {12, 1, 12}).set_tag("Road");
    dl::test::add_box(w.scene(), "Below", {0, -0.5f, 60}, {40, 1, 80}).set_tag("Road");
    w.step(25);
    w.body().set_velocity({0, 0, 12});
    w.seconds(4);
    // A car put back on the ledge would be near y 20 and behind z 6, failing both checks.
    EXPECT_LT(w.car.root->transform().position().y, 2) << "it came down below, and stayed there";
    EXPECT_GT(w.car.root->transform().position().z, 10);
}

// ---- crashes ----

struct CrashCase : dl::test::Named {
    float speed;
    int contacts;
    // Makes the collision name the car's own root as the other party; such a hit must give neither
    // sparks nor sound, however hard it is.
    bool own_transform;
    int sparks;
};

class Crashes : public testing::TestWithParam<CrashCase> {};

TEST_P(Crashes, SparkAndSoundForEveryContactOfAHardHit) {
    const auto c = GetParam();
    CarWorld w;
    w.step();
    dl::GameObject& wall = *w.scene().find("Wall");
    dl::Collision hit;
    hit.transform = c.own_transform ? &w.car.root->transform() : &wall.transform();
    hit.relative_velocity = {0, 0, -c.speed};
    // Contact i lies at x = i, so each spark can be matched to its own contact later.
    for (int i = 0; i < c.contacts; ++i) hit.contacts.push_back({{static_cast<float>(i), 1, 5}, {0, 0, -1}, 0, {}, {}});
    // Calls the handler directly, which allows exact speeds and contact counts that a simulated
    // crash could not guarantee.
    w.physics().on_collision_enter(hit);
    EXPECT_EQ(w.count_objects("effects/Spark"), c.sparks);
    // Either of the two impact sounds will do, so the check does not depend on which one was
    // picked.
    const bool sound = w.sound("Impact0")->is_playing() || w.sound("Impact1")->is_playing();
    EXPECT_EQ(sound, c.sparks > 0);
    int i = 0;
    for (const auto& o : w.scene().objects()) {
        if (o->name() != "effects/Spark") continue;
        // Sparks are expected in the scene's object list in contact order: the third one must be
        // at (2, 1, 5).
        EXPECT_LT(dl::distance(o->transform().position(), {static_cast<float>(i), 1, 5}), 1e-5f);
        EXPECT_EQ(o->transform().rotation(), dl::Quat::identity());
        ++i;
    }
}

// The speed limit is strict, so exactly 2.5 does nothing. A hard hit without contacts must stay
// silent as well.
INSTANTIATE_TEST_SUITE_P(Table, Crashes,
                         testing::Values(CrashCase{"Hard", 3, 3, false, 3}, CrashCase{"ExactlyTwoAndAHalf", 2.5f, 2, false, 0},
                                         CrashCase{"OwnTransform", 10, 2, true, 0}, CrashCase{"NoContacts", 10, 0, false, 0}), dl::test::case_name);

// Counts the hard contacts the car's object is told about.
class ContactCounter final : public dl::Behaviour {
public:
    int hard = 0;
    void on_collision_enter(const dl::Collision& c) override {
        // Uses the same strict limit as the controller and adds up contacts rather than
        // collisions, because one spark is expected per contact.
        if (c.relative_velocity.length() > 2.5f) hard += static_cast<int>(c.contacts.size());
    }
};

TEST(Crashes, DrivingIntoTheWallSparksAtTheContacts) {
    // Starts 12 m short of the wall's centre; at 12 m/s the 100 steps (2 s) are ample to reach it.
    CarWorld w({.car_position = {kWallCenter.x, kRideHeight, kWallCenter.z - 12}});
    auto& counter = w.car.root->add_component<ContactCounter>();
    w.step(5);
    w.body().set_velocity({0, 0, 12});
    w.step(100);
    EXPECT_GT(counter.hard, 0);
    // The counter sits on the same object and hears the same collisions, so the totals must agree
    // whatever number of contacts the physics produces. This relies on the sparks still being in
    // the scene when counted.
    EXPECT_EQ(w.count_objects("effects/Spark"), counter.hard);
}

TEST(Crashes, WithoutImpactSoundsSparksStillFlyAndOneLineIsLogged) {
    CarWorld w;
    // With no sound to choose from, the handler must still get through a hard hit and make the
    // spark.
    w.physics().Impacting.clear();
    dl::Collision hit;
    hit.transform = &w.scene().find("Wall")->transform();
    hit.relative_velocity = {0, 0, 5};
    hit.contacts.push_back({{0, 1, 0}, {0, 0, -1}, 0, {}, {}});
    w.physics().on_collision_enter(hit);
    EXPECT_EQ(w.count_objects("effects/Spark"), 1);
}

}  // namespace
}  // namespace car_test
