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

// Bullet's own ray-cast vehicle with the same mass, chassis, wheels, springs and ground.
struct ReferenceWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Mesh mesh = test::grid_mesh(kGroundSize, kGroundCells);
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
        chassis->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, car_test::kRideHeight + 0.3f, -150)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = new btDefaultVehicleRaycaster(&world);
        // The springs the car controller sets for 300 kg a wheel: natural frequency 10, ratio 0.8.
        tuning.m_suspensionStiffness = 30000.0f / 1200;
        tuning.m_suspensionDamping = 4800.0f / 1200;
        tuning.m_suspensionCompression = 4800.0f / 1200;
        tuning.m_maxSuspensionTravelCm = 20;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        const float xs[4] = {-0.8f, 0.8f, -0.8f, 0.8f}, zs[4] = {1.3f, 1.3f, -1.3f, -1.3f};
        for (int i = 0; i < 4; ++i) vehicle->addWheel(btVector3(xs[i], 0.0f, zs[i]), down, axle, 0.2f, 0.35f, tuning, i < 2);
        world.addAction(vehicle.get());
        for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 0, kStep);
    }
    ~ReferenceWorld() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
        world.removeRigidBody(ground.get());
        vehicle.reset();
        delete raycaster;
    }
    void step() {
        for (int i = 0; i < 2; ++i) vehicle->applyEngineForce(600, i);
        const btVector3 p = chassis->getCenterOfMassPosition();
        if (p.z() > 150 || std::fabs(p.x()) > 150 || p.y() < -5) {
            chassis->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, car_test::kRideHeight + 0.3f, -150)));
        }
        world.stepSimulation(kStep, 0, kStep);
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
