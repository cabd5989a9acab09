/*
 * Simulates particles on the CPU and answers what colour, size and position each should be drawn
 * with. Each update ages and moves the particles, drops the expired ones, then turns rate and
 * elapsed time into whole new particles. Steady emission and bursts both end in spawn, which
 * applies the emitter's own cap and the budget shared through the render registry.
 */
#include "render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "render/Quality.h"

namespace dl {

namespace {
std::uint32_t next_seed() {
    // Each emitter gets its own sequence; the game's random generator is left alone so particle
    // effects never change a seeded run.
    static std::uint32_t seed = 0x9e3779b9u;
    seed = seed * 1664525u + 1013904223u;
    // Forcing the lowest bit keeps the seed from being zero, a state the xorshift in next_random
    // could never leave.
    return seed | 1u;
}
}  // namespace

ParticleEmitter::ParticleEmitter()
    : color_over_lifetime{{1, 1, 1, 0.0f}, {1, 1, 1, 0.8f}, {1, 1, 1, 0.6f}, {1, 1, 1, 0.3f}, {1, 1, 1, 0.0f}},
      random_state_(next_seed()) {}

float ParticleEmitter::next_random() {
    random_state_ ^= random_state_ << 13;
    random_state_ ^= random_state_ >> 17;
    random_state_ ^= random_state_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below
    // 1.
    return static_cast<float>(random_state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::update() { simulate(time().delta()); }

void ParticleEmitter::simulate(float dt) {
    if (dt < 0) dt = 0;
    const Vec3 g{0, -9.81f * gravity, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts in this step's
        // movement.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before spawning, which frees their room under both caps in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emit || rate <= 0) {
        // Dropping the debt means that switching emission back on starts afresh.
        owed_ = 0;
        return;
    }
    owed_ += rate * dt;
    // A huge rate owes more than an int holds; the budget caps what is made anyway.
    const int whole = truncate_to_int(owed_);
    // The fraction carries over: at rate 20, a step of 0.12 s owes 2.4, so 2 are spawned and 0.4
    // waits. The whole part is paid even when the caps cut the spawn short, so no backlog builds
    // up.
    owed_ -= static_cast<float>(whole);
    spawn(whole);
}

void ParticleEmitter::emit_burst(int count) { spawn(count); }

void ParticleEmitter::spawn(int count) {
    const long budget = quality_settings().particle_budget;
    const long room_global = budget - static_cast<long>(live_particles_everywhere());
    const long room_own = static_cast<long>(std::max(max_particles, 0)) - static_cast<long>(particles_.size());
    // Either room can be negative, for instance after max_particles is lowered, and the check
    // below then spawns nothing.
    const long n = std::min<long>({count, room_global, room_own});
    if (n <= 0 || lifetime <= 0) return;
    const bool world = simulation_space == SimulationSpace::World;
    // World particles start from the object's current pose and are independent of it afterwards.
    // Local ones start at zero, and world_position applies the transform when asked.
    const Vec3 origin = world ? transform().position() : Vec3{};
    const Quat rotation = world ? transform().rotation() : Quat::identity();
    for (long i = 0; i < n; ++i) {
        // A direction within `spread` degrees of forward.
        const float yaw = (next_random() * 2 - 1) * spread;
        const float pitch = (next_random() * 2 - 1) * spread;
        const Vec3 dir = rotation * (quat_from_euler(pitch, yaw, 0) * Vec3::forward());
        Particle p;
        p.position = origin;
        p.velocity = dir * start_speed;
        // Lifetimes vary from 80% to 120%, so particles born together do not all vanish at once.
        p.lifetime = lifetime * (0.8f + 0.4f * next_random());
        particles_.push_back(p);
    }
}

Color ParticleEmitter::color_at(float f) const {
    if (color_over_lifetime.empty()) return Color::white();
    if (color_over_lifetime.size() == 1) return color_over_lifetime[0];
    const float x = clamp01(f) * static_cast<float>(color_over_lifetime.size() - 1);
    // Stopping at the second-to-last entry keeps i + 1 in range at the end of life: with five
    // colours, f = 1 gives x = 4, i = 3 and a blend of 1, which is the last colour.
    const std::size_t i = std::min(static_cast<std::size_t>(x), color_over_lifetime.size() - 2);
    return lerp(color_over_lifetime[i], color_over_lifetime[i + 1], x - static_cast<float>(i));
}

float ParticleEmitter::size_at(float f) const { return lerp(start_size, max_size, f); }

Vec3 ParticleEmitter::world_position(const Particle& p) const {
    return simulation_space == SimulationSpace::World ? p.position : transform().transform_point(p.position);
}

std::size_t live_particles_everywhere() {
    std::size_t n = 0;
    for (const ParticleEmitter* e : render_registry().emitters.items()) n += e->live_count();
    return n;
}

}  // namespace dl

DL_COMPONENT_AS(dl::ParticleEmitter, ParticleEmitter) {
    using dl::ParticleEmitter;
    DL_REGISTER_FIELDS(DL_PARTICLE_EMITTER_FIELDS);
    t.property<bool>("enabled", [](const ParticleEmitter& e) { return e.enabled(); },
                     [](ParticleEmitter& e, bool on) { e.set_enabled(on); });
}
