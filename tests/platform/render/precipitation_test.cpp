/*
 * Simulates rain and snow as a fixed number of drops in a box that travels with the effect, and
 * checks the drops directly and in the frame plan. Drops that leave the box come round on the
 * other side. A shelter hides those inside it when the plan is made, and a known ground adds
 * splashes to the same list, told apart by their seed. The last tests follow weather settings and
 * shelter boxes into the plan's environment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/Environment.h"
#include "render/Precipitation.h"
#include "render/WeatherShelter.h"
#include "render_test_support.h"

#include "kit/Cases.h"

namespace {

using render_test::World;

// A box 20 wide and 14 high: at the default position it spans -10 to 10 in x, -2 to 12 in y and 10
// to 30 in z.
dl::Precipitation& add_rain(World& w, dl::Vec3 at = {0, 10, 20}) {
    auto& go = w.scene().create_object("Rain");
    go.transform().set_position(at);
    auto& p = go.add_component<dl::Precipitation>();
    p.count = 4000;
    p.radius = 10;
    p.above = 2;
    p.below = 12;
    return p;
}

// The box is half open: a drop exactly on the upper side counts as outside, since that place is
// the same as the lower side once drops come round.
bool inside_box(const dl::Precipitation& p) {
    const dl::Vec3 lo = p.box_min(), hi = p.box_max();
    for (const dl::DropInstance& d : p.drops()) {
        const dl::Vec3 q = d.position;
        if (q.x < lo.x || q.x >= hi.x || q.y < lo.y || q.y >= hi.y || q.z < lo.z || q.z >= hi.z) return false;
    }
    return true;
}

struct Move : dl::test::Named {
    // A distance, not a speed: 1.2 a frame at 60 frames a second is 72 a second.
    dl::Vec3 step;  // how far the effect moves each frame
};

class PrecipitationMoves : public testing::TestWithParam<Move> {};

TEST_P(PrecipitationMoves, EveryDropStaysInTheBoxAroundTheEffect) {
    World w;
    auto& rain = add_rain(w);
    rain.wind = {3, 0, -2};
    // The first step fills the box, before the effect starts to move.
    rain.simulate(1 / 60.f);
    ASSERT_EQ(rain.drops().size(), 4000u);
    for (int frame = 0; frame < 120; ++frame) {
        // Moved before the step, so the drops have to catch up with the new box within the same
        // frame. The teleport goes 500 along x, 25 box widths, so adding or taking away a single
        // width would not be enough.
        rain.transform().set_position(rain.transform().position() + GetParam().step);
        rain.simulate(1 / 60.f);
        ASSERT_TRUE(inside_box(rain)) << "frame " << frame;
    }
    // Spread through the box rather than bunched at an edge it was pushed against.
    double mean_x = 0;
    // Even spread over -10 to 10 gives a mean within about 0.1 of zero for 4000 drops. Drops
    // bunched at one side would give a mean near 10.
    for (const auto& d : rain.drops()) mean_x += d.position.x - rain.transform().position().x;
    EXPECT_NEAR(mean_x / 4000, 0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, PrecipitationMoves,
                         testing::Values(Move{{"Standing"}, {0, 0, 0}}, Move{{"DrivingFast"}, {1.2f, 0, 0.5f}},
                                         Move{{"Rising"}, {0, 0.6f, 0}}, Move{{"Falling"}, {0, -0.9f, 0}},
                                         Move{{"Teleported"}, {500, -80, -300}}),
                         dl::test::case_name);

TEST(Precipitation, DropsFallAtTheirSpeedWithTheWind) {
    World w;
    auto& rain = add_rain(w);
    rain.fall_speed = 10;
    rain.wind = {2, 0, 0};
    // A step of no time fills the box without moving anything.
    rain.simulate(0);
    // A copy, because the next step changes the drops.
    const auto before = rain.drops();
    rain.simulate(0.1f);
    int checked = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const dl::Vec3 a = before[i].position, b = rain.drops()[i].position;
        // Coming round moves a drop by a whole box, 14 up or 20 sideways, while the wind moves it
        // just 0.2 in this step.
        if (b.y > a.y || std::fabs(b.x - a.x) > 1) continue;  // came round again at the top or the side
        ++checked;
        // The seed varies the fall speed from 0.85 to 1.15 of the set one. At a seed of 0.5 the
        // drop falls exactly 10 * 0.1 = 1.
        EXPECT_NEAR(a.y - b.y, 1.0f * (0.85f + 0.3f * before[i].seed), 1e-4f);
        EXPECT_NEAR(b.x - a.x, 0.2f, 1e-4f);
    }
    // About 1 in 14 drops leaves at the bottom and 1 in 100 at the side, so some 3700 remain.
    // Without this check the loop could skip them all and still pass.
    EXPECT_GT(checked, 3000);
}

TEST(Precipitation, TheCountFollowsTheFieldAndIsCapped) {
    World w;
    auto& rain = add_rain(w);
    rain.count = 10;
    rain.simulate(0.01f);
    EXPECT_EQ(rain.drops().size(), 10u);
    // A negative count means no drops and must not turn into a huge unsigned size.
    rain.count = -5;
    rain.simulate(0.01f);
    EXPECT_TRUE(rain.drops().empty());
    // Fits an int but would need an enormous buffer, so the count stops at 200000.
    rain.count = 2000000000;
    rain.simulate(0.01f);
    EXPECT_EQ(rain.drops().size(), 200000u);
}

// A car turned 40 degrees under dense rain: no drop is drawn inside its (padded) body box, the
// drops around it still are, and the splashes lie on the ground around it but not under it.
TEST(Precipitation, NothingFallsOrSplashesInsideTheShelter) {
    World w;
    w.add_camera(0, {0, 3, 0});
    auto& rain = add_rain(w, {0, 8, 6});
    // 20000 drops in a box of 8 by 11 by 8 are about 28 per cubic unit. The car's box holds 9.5 of
    // those units, so some 270 drops fall in it, well over the 20 asked for below.
    rain.count = 20000;
    rain.radius = 4;
    rain.below = 9;
    rain.splash_count = 400;
    rain.splash_radius = 4;
    auto& car = w.scene().create_object("Car");
    car.transform().set_position({0, 0.6f, 6});
    car.transform().set_rotation(dl::quat_from_euler(0, 40, 0));
    // Centre and full size in the car's own axes, which is why the checks below compare with
    // halves: 0.9, 0.6 and 2.2.
    rain.set_shelter(&car.transform(), {0, 0.2f, 0}, {1.8f, 1.2f, 4.4f});
    rain.set_ground(0);
    rain.simulate(0.02f);
    ASSERT_EQ(rain.splashes().size(), 400u);
    const dl::FramePlan& plan = w.prepare();
    ASSERT_EQ(plan.precipitation.size(), 1u);
    int in_cabin = 0, hidden = 0, splashes = 0;
    for (const dl::DropInstance& d : rain.drops()) {
        // Worked out from the car's transform without using sheltered(), so a mistake there cannot
        // hide itself.
        const dl::Vec3 local = car.transform().inverse_transform_point(d.position) - dl::Vec3{0, 0.2f, 0};
        if (std::fabs(local.x) < 0.9f && std::fabs(local.y) < 0.6f && std::fabs(local.z) < 2.2f) ++in_cabin;
        // Counted apart from in_cabin, because the padded box also hides drops just outside the
        // body.
        if (rain.sheltered(d.position)) ++hidden;
    }
    ASSERT_GT(in_cabin, 20) << "the dense rain must reach the car's box for the test to mean anything";
    for (const dl::DropInstance& d : plan.drops) {
        // Falling drops and splashes share this list; a seed of 2 or more marks a splash.
        if (d.seed >= 2) {
            ++splashes;
            const dl::Vec3 local = car.transform().inverse_transform_point(d.position);
            // Height is left out, since the ground under the car lies below its box.
            EXPECT_FALSE(std::fabs(local.x) < 0.9f && std::fabs(local.z) < 2.2f) << "a splash under the car";
            EXPECT_NEAR(d.position.y, 0, 0.05f);
            // The splash disc has radius 4 about the effect at x = 0, z = 6; the extra 0.01 is for
            // rounding.
            EXPECT_LE(std::hypot(d.position.x, d.position.z - 6), 4.01f);
            continue;
        }
        const dl::Vec3 local = car.transform().inverse_transform_point(d.position) - dl::Vec3{0, 0.2f, 0};
        EXPECT_FALSE(std::fabs(local.x) < 0.9f && std::fabs(local.y) < 0.6f && std::fabs(local.z) < 2.2f) << "a drop in the cabin";
    }
    // Hidden drops are still simulated and just left out of the plan, so what remains must be
    // exactly the drops that are not sheltered.
    EXPECT_EQ(plan.drops.size() - static_cast<std::size_t>(splashes), rain.drops().size() - static_cast<std::size_t>(hidden));
    // The car covers 1.8 * 4.4 = 7.9 of the disc's 50.3, about 16 percent, so some 335 of the 400
    // splashes stay, fewer with the padding.
    EXPECT_GT(splashes, 300) << "most of the disc is open ground";
    EXPECT_LT(splashes, 400);
    EXPECT_EQ(plan.stats.precipitation_draws, 1) << "the splashes go in the rain's own draw";

    rain.clear_shelter();
    rain.clear_ground();
    rain.simulate(0.02f);
    EXPECT_EQ(w.prepare().drops.size(), rain.drops().size()) << "no shelter: every drop, and no ground: no splashes";
}

// A splash ages over its life and starts again somewhere new; the splashes stay of mixed ages.
TEST(Precipitation, SplashesAgeOverTheirLifeAndComeBackElsewhere) {
    World w;
    auto& rain = add_rain(w);
    rain.splash_count = 50;
    rain.splash_life = 0.5f;
    rain.simulate(0.01f);
    EXPECT_TRUE(rain.splashes().empty()) << "no ground known yet";
    // Splashes need a height to lie at, so none exist before this call.
    rain.set_ground(-1);
    // Creates the splashes without ageing them, which gives a starting state to compare with.
    rain.simulate(0);
    ASSERT_EQ(rain.splashes().size(), 50u);
    const auto before = rain.splashes();
    rain.simulate(0.1f);
    int aged = 0, reborn = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const dl::DropInstance a = before[i], b = rain.splashes()[i];
        EXPECT_GE(b.seed, 2.0f);
        EXPECT_LT(b.seed, 3.0f);
        // The seed is 2 plus the share of its life a splash has used. 0.1 s of 0.5 s adds 0.2, so
        // one at 2.5 goes to 2.7, while one at 2.9 would pass 3 and starts again.
        if (a.seed + 0.2f < 3.0f) {
            ++aged;
            EXPECT_NEAR(b.seed - a.seed, 0.2f, 1e-4f);
            // Exactly equal: a splash stays put while it lives.
            EXPECT_EQ(b.position.x, a.position.x);
        } else {
            ++reborn;
            EXPECT_NE(b.position.x, a.position.x);
        }
    }
    // Both groups must occur. Splashes that all began together would fall into one of them.
    EXPECT_GT(aged, 0);
    EXPECT_GT(reborn, 0);
}

TEST(Precipitation, IsOneInstancedDrawForAllItsDropsAndNoneOutOfView) {
    World w;
    w.add_camera();
    auto& rain = add_rain(w);
    auto& snow = add_rain(w, {0, 10, 25});
    snow.style = dl::PrecipitationStyle::Flakes;
    rain.simulate(0.01f);
    snow.simulate(0.01f);
    // Counts the frame's other draw calls with both effects off, then turns them on again, so the
    // check below does not depend on what else the scene draws.
    const int without = [&] {
        rain.set_enabled(false);
        snow.set_enabled(false);
        const int calls = w.prepare().stats.draw_calls;
        rain.set_enabled(true);
        snow.set_enabled(true);
        return calls;
    }();
    const dl::FramePlan& plan = w.prepare();
    ASSERT_EQ(plan.precipitation.size(), 2u);
    EXPECT_EQ(plan.stats.precipitation_draws, 2);
    EXPECT_EQ(plan.stats.draw_calls, without + 2);
    EXPECT_EQ(plan.stats.drops, 8000);
    EXPECT_EQ(plan.drops.size(), 8000u);
    // One is streaks and the other is not; which comes first is left open.
    EXPECT_TRUE(plan.precipitation[0].streaks != plan.precipitation[1].streaks);
    EXPECT_EQ(plan.stats.particles, 0) << "drops are not sprites in the blended list";

    rain.transform().set_position({0, 10, -200});  // behind the camera
    // Brings the drops along to the new box, which is then wholly behind the camera. The snow
    // remains as the single draw.
    rain.simulate(0.01f);
    EXPECT_EQ(w.prepare().precipitation.size(), 1u);
}

TEST(WeatherLook, TheEnvironmentOfHighestPriorityCountsWhileEnabled) {
    World w;
    w.add_camera();
    auto& map_env = w.scene().create_object("Sky").add_component<dl::Environment>();
    map_env.fog_end = 500;
    auto& rain_env = w.scene().create_object("RainSky").add_component<dl::Environment>();
    // Puts it above the first environment, which keeps the default priority.
    rain_env.priority = 1;
    rain_env.fog_end = 200;
    rain_env.wetness = 0.8f;
    rain_env.sun_scale = 0.5f;
    // The sun's brightness under the first environment alone, kept as a number to compare with
    // after the next frame is prepared.
    const float bright_sun = [&] {
        rain_env.set_enabled(false);
        const dl::FramePlan& p = w.prepare();
        EXPECT_FLOAT_EQ(p.environment.fog_end, 500);
        EXPECT_FLOAT_EQ(p.environment.wetness, 0);
        return p.sun.color.r;
    }();
    rain_env.set_enabled(true);
    const dl::FramePlan& p = w.prepare();
    EXPECT_FLOAT_EQ(p.environment.fog_end, 200);
    EXPECT_FLOAT_EQ(p.environment.wetness, 0.8f);
    EXPECT_NEAR(p.sun.color.r, bright_sun * 0.5f, 1e-5f);
    rain_env.snow_cover = 7;
    EXPECT_FLOAT_EQ(w.prepare().environment.snow_cover, 1) << "cover is a share, 0..1";
}

// A cabin's shelter reaches the shader as a box in its own axes (inside: within -1..1), only
// under snow or rain, and only the four nearest the camera.
TEST(WeatherLook, SheltersNearestTheCameraGoToTheShaderUnderSnow) {
    World w;
    w.add_camera();
    auto& env = w.scene().create_object("Sky").add_component<dl::Environment>();
    // A quarter turn and a centre off the middle make a box that ignores the car's rotation or its
    // own centre fail the probes below.
    auto add_shelter = [&](dl::Vec3 at) -> dl::WeatherShelter& {
        auto& go = w.scene().create_object("Car");
        go.transform().set_position(at);
        go.transform().set_rotation(dl::quat_from_euler(0, 90, 0));
        auto& s = go.add_component<dl::WeatherShelter>();
        s.center = {0, 0.5f, 1};
        s.size = {1.6f, 1, 2};
        return s;
    };
    dl::WeatherShelter* near_car = &add_shelter({0, 0, 5});
    // Added out of order, so taking the first four would pick z = 60. The nearest four are 5, 20,
    // 30 and 40.
    for (float z : {60.f, 20.f, 40.f, 30.f, 50.f}) add_shelter({0, 0, z});
    EXPECT_EQ(w.prepare().environment.shelter_count, 0) << "nothing to keep off in fine weather";
    env.snow_cover = 1;
    const dl::FramePlan& plan = w.prepare();
    ASSERT_EQ(plan.environment.shelter_count, 4);
    // The nearest is the car at z = 5, turned a quarter: probes in its own axes, from the box's middle.
    const dl::Mat4& box = plan.environment.shelters[0];
    const dl::Transform& car = near_car->transform();
    struct Probe { dl::Vec3 offset; bool inside; };
    // The half sizes are 0.8, 0.5 and 1. The second probe is just inside on all three axes, and
    // each of the last three is just outside on one: 0.9 / 0.8 is 1.125, past the limit of 1.
    for (const Probe& p : {Probe{{0, 0, 0}, true}, Probe{{0.7f, 0.4f, 0.9f}, true}, Probe{{0.9f, 0, 0}, false},
                           Probe{{0, 0.6f, 0}, false}, Probe{{0, 0, 1.1f}, false}}) {
        // From the car's own axes to the world, so the matrix has to undo both the turn and the
        // offset.
        const dl::Vec3 at = car.position() + car.rotation() * (near_car->center + p.offset);
        const dl::Vec3 q = dl::transform_point(box, at);
        const bool inside = std::fabs(q.x) <= 1 && std::fabs(q.y) <= 1 && std::fabs(q.z) <= 1;
        EXPECT_EQ(inside, p.inside) << p.offset.x << "," << p.offset.y << "," << p.offset.z;
    }
    // The farthest (z = 50 and 60) are left out.
    for (int i = 0; i < 4; ++i) EXPECT_GT(dl::transform_point(plan.environment.shelters[i], {0, 0.5f, 50}).length(), 1.5f) << i;
}

}  // namespace
