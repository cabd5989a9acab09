// Cost of the physics step: one four-wheeled car on a 20,000-triangle ground next to Bullet's
// btRaycastVehicle in the same kind of world, and many cars stepped together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "physics/PhysicsWorld.h"
#include "reference_vehicle.h"
#include "platform/physics/test_track.h"

namespace {

using namespace dl;
using namespace dl::test;

constexpr int kGroundCells = 100;   // 2·100² = 20,000 triangles
constexpr float kGroundSize = 400;

// Our cars standing on the ground: every step still casts, springs and grips all four wheels.
struct OurWorld {
    PhysicsRig rig;
    std::vector<TestCar> cars;

    explicit OurWorld(int count) {
        add_ground(rig.scene(), kGroundSize, kGroundCells);
        for (int i = 0; i < count; ++i) {
            const float x = -150 + 10 * static_cast<float>(i % 30);
            const float z = -150 + 12 * static_cast<float>(i / 30);
            TestCar car = build_test_car(rig.scene(), {x, kCarRideHeight, z}, {}, false);
            for (PhysicsWheel* w : car.wheels) w->sideways_friction = {1.1f, 3, 1, 2, 4};
            cars.push_back(car);
        }
        rig.run_seconds(1);
    }
    PhysicsWorld& world() { return *rig.scene().find_extension<PhysicsWorld>(); }
};

// Bullet's own ray-cast vehicle with the same mass, chassis, wheels and ground.
const Mesh& ground_mesh() {
    static const Mesh ground = grid_mesh(kGroundSize, kGroundCells);
    return ground;
}

struct ReferenceWorld : ReferenceVehicle {
    ReferenceWorld() : ReferenceVehicle({&ground_mesh(), btVector3(0, kCarRideHeight + 0.3f, 0), 35000, 4500}) {}
};

void BM_OurCarStep(benchmark::State& state) {
    OurWorld ours(1);
    PhysicsWorld& world = ours.world();
    for (auto _ : state) world.step(0.02f);
    state.counters["manifolds"] = world.bullet().getDispatcher()->getNumManifolds();
    state.counters["chassis_y"] = ours.cars[0].body->world_center_of_mass().y;
}
BENCHMARK(BM_OurCarStep);

void BM_ReferenceVehicleStep(benchmark::State& state) {
    ReferenceWorld ref;
    for (auto _ : state) ref.step();
    // Checks that the chassis rides on its wheels rather than scraping the ground.
    state.counters["manifolds"] = ref.dispatcher.getNumManifolds();
    state.counters["chassis_y"] = ref.car->chassis->getCenterOfMassPosition().y();
}
BENCHMARK(BM_ReferenceVehicleStep);

// Both, interleaved, timed in the same run: the ratio is what the goal (≤ 1.2) is about.
void BM_OursOverReference(benchmark::State& state) {
    OurWorld ours(1);
    ReferenceWorld ref;
    PhysicsWorld& world = ours.world();
    using clock = std::chrono::steady_clock;
    clock::duration ours_time{}, ref_time{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int i = 0; i < 20; ++i) world.step(0.02f);
        const auto t1 = clock::now();
        for (int i = 0; i < 20; ++i) ref.step();
        const auto t2 = clock::now();
        ours_time += t1 - t0;
        ref_time += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * 20;
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours_time).count() / n;
    state.counters["reference_us"] = std::chrono::duration<double, std::micro>(ref_time).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(ours_time).count() / std::chrono::duration<double>(ref_time).count();
}
BENCHMARK(BM_OursOverReference);

void BM_ManyCarsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurWorld ours(count);
    PhysicsWorld& world = ours.world();
    for (auto _ : state) world.step(0.02f);
    state.counters["per_car_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManyCarsStep)->Arg(10)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
