// Cost of the player car's whole physics step (every sub-step of its controller, then the
// physics world with its four wheels) next to Bullet's btRaycastVehicle in the same kind of world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "core/Modules.h"
#include "input/Input.h"
#include "physics/PhysicsSystem.h"
#include "physics/PhysicsWorld.h"
#include "reference_vehicle.h"
#include "platform/physics/test_track.h"
// The car the tests drive, built exactly the same way.
#include "vehicle/car_world.cpp"

namespace {

using namespace dl;

constexpr int kGroundCells = 100;   // 2·100² = 20,000 triangles
constexpr float kGroundSize = 400;
constexpr float kStep = 0.02f;

// The player car rolling across the ground at full throttle, steering a little: every step runs
// the controller's sub-steps and then casts, springs and grips all four wheels.
struct OurWorld {
    Engine engine;
    PhysicsSystem physics;
    std::unique_ptr<System> input_system;
    car_test::PlayerCar car;

    OurWorld() {
        engine.add_system(physics);
        for (const auto& f : system_factories())
            if (f.name == "input") input_system = f.make(engine, RunOptions{});
        if (input_system) engine.add_system(*input_system);
        test::add_ground(engine.scene(), kGroundSize, kGroundCells);
        car = car_test::build_player_car(engine.scene(), {0, car_test::kRideHeight, -150}, {}, 1200);
        for (int i = 0; i < 50; ++i) engine.frame(kStep);
    }
    ~OurWorld() {
        if (input_system) engine.remove_system(*input_system);
        engine.remove_system(physics);
    }
    // One frame of exactly one fixed step: the car's step, then the physics world's.
    void step() {
        // Keeps it on the ground patch and on its wheels however long the benchmark runs.
        const Vec3 p = car.root->transform().position();
        if (p.z > 150 || std::fabs(p.x) > 150 || p.y < -5) {
            car.root->transform().set_position({0, car_test::kRideHeight, -150});
            car.root->transform().set_rotation({});
        }
        engine.frame(kStep);
    }
};

const Mesh& ground_mesh() {
    static const Mesh ground = test::grid_mesh(kGroundSize, kGroundCells);
    return ground;
}

// Bullet's own ray-cast vehicle with the same mass, chassis, wheels and ground, and the springs
// the car controller sets for 300 kg a wheel (natural frequency 10, damping ratio 0.8).
struct ReferenceWorld : ReferenceVehicle {
    ReferenceWorld()
        : ReferenceVehicle({&ground_mesh(), btVector3(0, car_test::kRideHeight + 0.3f, -150), 30000, 4800}) {}
    void step() {
        for (int i = 0; i < 2; ++i) vehicle->applyEngineForce(600, i);
        const btVector3 p = chassis->getCenterOfMassPosition();
        if (p.z() > 150 || std::fabs(p.x()) > 150 || p.y() < -5) restart();
        ReferenceVehicle::step();
    }
};

void press_throttle() {
    input().release_all();
    input().press_key("W");
}

void BM_PlayerCarStep(benchmark::State& state) {
    OurWorld ours;
    press_throttle();
    for (auto _ : state) ours.step();
    input().release_all();
    state.counters["mph"] = ours.car.physics->Mph;
}
BENCHMARK(BM_PlayerCarStep);

// The same frame with the controller switched off: what the engine and the wheels cost alone.
void BM_PlayerCarWithoutController(benchmark::State& state) {
    OurWorld ours;
    ours.car.physics->set_enabled(false);
    for (auto _ : state) ours.step();
}
BENCHMARK(BM_PlayerCarWithoutController);

void BM_ReferenceVehicleStep(benchmark::State& state) {
    ReferenceWorld ref;
    for (auto _ : state) ref.step();
    state.counters["chassis_y"] = ref.chassis->getCenterOfMassPosition().y();
}
BENCHMARK(BM_ReferenceVehicleStep);

// Both, interleaved, timed in the same run: the ratio is what the goal (at most 1.5) is about.
void BM_PlayerCarOverReference(benchmark::State& state) {
    OurWorld ours;
    ReferenceWorld ref;
    press_throttle();
    using clock = std::chrono::steady_clock;
    clock::duration ours_time{}, ref_time{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < 20; ++i) ours.step();
        const auto t1 = clock::now();
        for (int i = 0; i < 20; ++i) ref.step();
        const auto t2 = clock::now();
        ours_time += t1 - t0;
        ref_time += t2 - t1;
    }
    input().release_all();
    const double n = static_cast<double>(state.iterations()) * 20;
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours_time).count() / n;
    state.counters["reference_us"] = std::chrono::duration<double, std::micro>(ref_time).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(ours_time).count() / std::chrono::duration<double>(ref_time).count();
}
BENCHMARK(BM_PlayerCarOverReference);

}  // namespace

BENCHMARK_MAIN();
