#pragma once
// Camera-facing soft particles simulated on the CPU every frame in scaled time: smoke, sparks,
// exhaust. Particles grow from start_size to max_size and take their colour from the table
// spread evenly over their life. How many live at once across all emitters is capped by the
// quality level's particle budget.
#include <cstdint>
#include <vector>

#include "core/FieldList.h"
#include "render/ListedComponent.h"

namespace dl {

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

#define DL_PARTICLE_EMITTER_FIELDS(FIELD)                                                                \
    FIELD(bool, emit, true)                                                                              \
    FIELD(float, rate, 20) /* particles per second while emitting */                                     \
    FIELD(float, lifetime, 1.5f) /* seconds */                                                           \
    FIELD(float, start_speed, 1.0f) /* metres per second along the object's forward axis */              \
    FIELD(float, spread, 25) /* degrees of random deviation from forward */                              \
    FIELD(float, start_size, 0.3f)                                                                       \
    FIELD(float, max_size, 1.2f)                                                                         \
    FIELD(float, gravity, 0) /* multiples of world gravity; negative rises */                            \
    FIELD(int, max_particles, 300) /* this emitter's own cap, below the global budget */                 \
    FIELD(std::vector<Color>, color_over_lifetime) /* five colours, evenly spaced from birth to death */ \
    FIELD(SimulationSpace, simulation_space, SimulationSpace::World)

class ParticleEmitter final : public ListedComponent<ParticleEmitter, &RenderRegistry::emitters> {
public:
    ParticleEmitter();

    DL_FIELDS(DL_PARTICLE_EMITTER_FIELDS)

    void update() override;
    // One step of dt seconds: ages, moves and drops particles, then emits.
    void simulate(float dt);
    // Emits count particles now (within the caps).
    void emit_burst(int count);

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t live_count() const { return particles_.size(); }
    Color color_at(float life_fraction) const;
    float size_at(float life_fraction) const;
    Vec3 world_position(const Particle& p) const;

private:
    void spawn(int count);
    float next_random();  // 0..1

    std::vector<Particle> particles_;
    float owed_ = 0;  // fractional particles carried to the next step
    std::uint32_t random_state_;
};

// Live particles of every enabled emitter.
std::size_t live_particles_everywhere();

}  // namespace dl

DL_ENUM_NAMES(dl::SimulationSpace, "Local", "World");
