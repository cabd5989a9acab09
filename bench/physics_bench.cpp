// Cost of the physics step: one four-wheeled car on a 20,000-triangle ground next to Bullet's
// btRaycastVehicle in the same kind of world, and many cars stepped together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "physics/PhysicsWorld.h"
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
struct ReferenceWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Mesh mesh = grid_mesh(kGroundSize, kGroundCells);
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> ground_shape;
    std::unique_ptr<btRigidBody> ground;   // Bullet's vehicle ray caster only sees rigid bodies
    btBoxShape chassis_box{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis_shape;
    std::unique_ptr<btRigidBody> chassis;
    btVehicleRaycaster* raycaster = nullptr;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;

    ReferenceWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Vertex& v : mesh.vertices) vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z});
        for (auto i : mesh.indices) indices.push_back(static_cast<int>(i));
        arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                                              static_cast<int>(mesh.vertices.size()), vertices.data(),
                                                              3 * sizeof(btScalar));
        ground_shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, ground_shape.get()));
        world.addRigidBody(ground.get());
        // Centre of mass 0.3 above the car's origin, the box 0.55 above it.
        chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &chassis_box);
        btVector3 inertia;
        chassis_shape.calculateLocalInertia(1200, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassis_shape, inertia);
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kCarRideHeight + 0.3f, 0)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = new btDefaultVehicleRaycaster(&world);
        // Bullet's suspension constants are per unit of chassis mass.
        tuning.m_suspensionStiffness = 35000.0f / 1200;
        tuning.m_suspensionDamping = 4500.0f / 1200;
        tuning.m_suspensionCompression = 4500.0f / 1200;
        tuning.m_maxSuspensionTravelCm = 20;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        const float xs[4] = {-0.8f, 0.8f, -0.8f, 0.8f}, zs[4] = {1.3f, 1.3f, -1.3f, -1.3f};
        for (int i = 0; i < 4; ++i)
            vehicle->addWheel(btVector3(xs[i], 0.0f, zs[i]), down, axle, 0.2f, 0.35f, tuning, i < 2);
        world.addAction(vehicle.get());
        for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }
    ~ReferenceWorld() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
        world.removeRigidBody(ground.get());
        vehicle.reset();
        delete raycaster;
    }
    void step() { world.stepSimulation(0.02f, 0, 0.02f); }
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
    state.counters["chassis_y"] = ref.chassis->getCenterOfMassPosition().y();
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
