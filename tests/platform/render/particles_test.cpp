/*
 * Steps particle emitters by hand and checks how many particles are alive, where they are and how
 * they look. Births follow from rate times step, and are limited by the emitter's own cap and by a
 * budget shared between emitters, which depends on the global quality level. The last test goes on
 * to the frame plan, where live particles become quads turned to the camera.
 */
#include <gtest/gtest.h>

#include "render/ParticleEmitter.h"
#include "render_test_support.h"

namespace {

using render_test::World;

// The emitter's own cap is set very high, so that the rate or the shared budget is the limit
// unless a test lowers it. The scene owns the emitter, so the reference must not outlive the
// World.
dl::ParticleEmitter& add_emitter(World& w, float rate, float lifetime) {
    auto& e = w.scene().create_object("Smoke").add_component<dl::ParticleEmitter>();
    e.rate = rate;
    e.lifetime = lifetime;
    e.max_particles = 100000;
    return e;
}

TEST(Particles, EmitAtTheRateAndDieAfterTheirLifetime) {
    World w;
    auto& e = add_emitter(w, 10, 1.0f);
    for (int i = 0; i < 10; ++i) e.simulate(0.05f);  // half a second: five particles
    EXPECT_EQ(e.live_count(), 5u);
    e.emit = false;
    // No births now, just ageing. The youngest particle is about 0.5 s old afterwards, still under
    // the shortest lifetime of 0.8 s.
    e.simulate(0.5f);
    EXPECT_GT(e.live_count(), 0u) << "lifetimes vary by +-20%, so some of the first ones live on";
    e.simulate(0.75f);  // 1.25 s after the last birth: past the longest lifetime
    EXPECT_EQ(e.live_count(), 0u);
}

TEST(Particles, AHugeRateFillsTheBudgetInsteadOfOverflowingTheCount) {
    World w;
    dl::set_quality_level(0);
    // 1e30 * 0.05 is 5e28 births in one step, far beyond what an integer holds, so the number has
    // to be limited before it is converted.
    auto& e = add_emitter(w, 1e30f, 10);
    e.simulate(0.05f);
    // A second step with the budget already full must add nothing.
    e.simulate(0.05f);
    EXPECT_EQ(e.live_count(), static_cast<std::size_t>(dl::quality_settings().particle_budget));
}

TEST(Particles, TheQualityBudgetCapsLiveParticlesAcrossEmitters) {
    World w;
    dl::set_quality_level(0);
    const int budget = dl::quality_settings().particle_budget;
    auto& a = add_emitter(w, 1000, 10);
    auto& b = add_emitter(w, 1000, 10);
    // Each emitter asks for 50 births a step, 1000 over the loop, and with lifetimes of 8 s or
    // more none die meanwhile. Together they want 2000, which has to be more than the budget for
    // the test to mean anything.
    for (int i = 0; i < 20; ++i) {
        a.simulate(0.05f);
        b.simulate(0.05f);
    }
    EXPECT_EQ(dl::live_particles_everywhere(), static_cast<std::size_t>(budget));
    // The emitter that is stepped second still gets a share.
    EXPECT_GT(b.live_count(), 0u);
    dl::set_quality_level(5);
    a.simulate(0.05f);
    EXPECT_GT(dl::live_particles_everywhere(), static_cast<std::size_t>(budget)) << "a higher level has room for more";
}

TEST(Particles, AnEmittersOwnCapHoldsBelowTheBudget) {
    World w;
    auto& e = add_emitter(w, 1000, 10);
    e.max_particles = 7;
    // 1000 births are due in this one step and 7 are allowed.
    e.simulate(1);
    EXPECT_EQ(e.live_count(), 7u);
}

TEST(Particles, ColourFollowsTheFiveColourTableAndSizeGrowsToTheMaximum) {
    World w;
    auto& e = add_emitter(w, 0, 1);
    // The five colours sit at 0, 0.25, 0.5, 0.75 and 1 of the lifetime. 0.125 is halfway from red
    // to green, so both channels are 0.5 there.
    e.color_over_lifetime = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    e.start_size = 0.2f;
    e.max_size = 0.6f;
    EXPECT_EQ(e.color_at(0), (dl::Color{1, 0, 0, 1}));
    EXPECT_EQ(e.color_at(0.5f), (dl::Color{0, 0, 1, 1}));
    EXPECT_NEAR(e.color_at(0.125f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(e.color_at(0.125f).g, 0.5f, 1e-5f);
    EXPECT_EQ(e.color_at(1), (dl::Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(e.size_at(0), 0.2f);
    EXPECT_FLOAT_EQ(e.size_at(1), 0.6f);
}

TEST(Particles, GravityPullsAndWorldSpaceParticlesStayBehindAMovingEmitter) {
    World w;
    auto& e = add_emitter(w, 0, 5);
    // With no speed of its own and a rate of 0, the one burst particle moves by gravity alone.
    e.start_speed = 0;
    // A multiplier, not an acceleration: a pull of 1 would move it 0.25 at most in half a second,
    // while earth's gives 0.5 * 9.81 * 0.25 = 1.23, past the limit of 1 below.
    e.gravity = 1;
    e.emit_burst(1);
    e.simulate(0.5f);
    ASSERT_EQ(e.live_count(), 1u);
    EXPECT_LT(e.particles()[0].position.y, -1.0f);
    e.transform().set_position({10, 0, 0});
    EXPECT_NEAR(e.world_position(e.particles()[0]).x, 0, 1e-4f);
    // The stored position stays the same but is now read relative to the emitter, so the particle
    // at 0 appears at the emitter's x of 10.
    e.simulation_space = dl::SimulationSpace::Local;
    EXPECT_NEAR(e.world_position(e.particles()[0]).x, 10, 1e-4f);
}

TEST(Particles, LiveParticlesBecomeCameraFacingQuadsInThePlan) {
    World w;
    w.add_camera();
    auto& e = add_emitter(w, 0, 5);
    e.transform().set_position({0, 0, 10});
    // A start speed could carry the particles off the plane z = 10 that is checked below.
    e.start_speed = 0;
    e.emit_burst(3);
    e.simulate(0.1f);
    const auto& plan = w.prepare();
    EXPECT_EQ(plan.stats.particles, 3);
    // Two triangles for each of the three particles: 3 * 6 = 18 vertices.
    ASSERT_EQ(plan.blended.size(), 18u);
    // Facing the camera: the quad lies in the plane z = 10.
    for (const auto& v : plan.blended) EXPECT_NEAR(v.position.z, 10, 1e-4f);
}

}  // namespace
