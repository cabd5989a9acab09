// Cost of the player car's whole physics step (every sub-step of its controller, then the
// physics world with its four wheels) next to Bullet's btRaycastVehicle: on City, both cars in
// the map's own physics world, and on a large triangle-mesh test ground.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "content/ContentLibrary.h"
#include "core/Modules.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "prefs/PreferenceStore.h"
#include "physics/PhysicsSystem.h"
#include "physics/PhysicsWorld.h"
#include "services/LaunchOptions.h"
#include "reference_vehicle.h"
#include "platform/physics/test_track.h"
// The car the tests drive, built exactly the same way.
#include "vehicle/car_world.cpp"

namespace {

using namespace dl;

constexpr int kGroundCells = 100;   // 2·100² = 20,000 triangles
constexpr float kGroundSize = 400;
constexpr float kStep = 0.02f;

// This thread's processor time, µs: on a shared machine the wall clock also counts the time other
// programs had the core, in whichever part of the loop they took it.
double cpu_micros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The player car rolling across the ground at full throttle, steering a little: every step runs
// the controller's sub-steps and then casts, springs and grips all four wheels.
// An engine with the systems a car's step needs: physics, and the input the car reads.
struct DrivingEngine {
    Engine engine;
    PhysicsSystem physics;
    std::unique_ptr<System> input_system;

    DrivingEngine() {
        engine.add_system(physics);
        for (const auto& f : system_factories())
            if (f.name == "input") input_system = f.make(engine, RunOptions{});
        if (input_system) engine.add_system(*input_system);
    }
    ~DrivingEngine() {
        if (input_system) engine.remove_system(*input_system);
        engine.remove_system(physics);
    }
};

struct OurWorld : DrivingEngine {
    car_test::PlayerCar car;

    OurWorld() {
        test::add_ground(engine.scene(), kGroundSize, kGroundCells);
        car = car_test::build_player_car(engine.scene(), {0, car_test::kRideHeight, -150}, {}, 1200);
        for (int i = 0; i < 50; ++i) engine.frame(kStep);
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
        for (int i = 0; i < 2; ++i) car->vehicle->applyEngineForce(600, i);
        const btVector3 p = car->chassis->getCenterOfMassPosition();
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
    state.counters["chassis_y"] = ref.car->chassis->getCenterOfMassPosition().y();
}
BENCHMARK(BM_ReferenceVehicleStep);

// Both, interleaved, timed in the same run: the ratio is what the goal (at most 1.2) is about.
void BM_PlayerCarOverReference(benchmark::State& state) {
    OurWorld ours;
    ReferenceWorld ref;
    press_throttle();
    using clock = std::chrono::steady_clock;
    clock::duration ours_time{}, ref_time{};
    double ours_cpu = 0, ref_cpu = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const double c0 = cpu_micros();
        for (int i = 0; i < 20; ++i) ours.step();
        const auto t1 = clock::now();
        const double c1 = cpu_micros();
        for (int i = 0; i < 20; ++i) ref.step();
        const auto t2 = clock::now();
        const double c2 = cpu_micros();
        ours_time += t1 - t0;
        ref_time += t2 - t1;
        ours_cpu += c1 - c0;
        ref_cpu += c2 - c1;
    }
    input().release_all();
    const double n = static_cast<double>(state.iterations()) * 20;
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours_time).count() / n;
    state.counters["reference_us"] = std::chrono::duration<double, std::micro>(ref_time).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(ours_time).count() / std::chrono::duration<double>(ref_time).count();
    state.counters["ratio_cpu"] = ours_cpu / ref_cpu;
}
// A fixed number of steps from a fresh world: where the cars are on their runs, and so the work
// each side does, must not depend on how long the machine took.
BENCHMARK(BM_PlayerCarOverReference)->Iterations(1500);

// ---- on City ----

// The drift lot's centre, and two clear lanes across it (no ramp, barrier or pylon in them).
constexpr float kLotX = 126;
constexpr float kOurLaneX = kLotX - 50;
constexpr float kReferenceLaneX = kLotX + 45;
constexpr float kLaneStartZ = -55;
constexpr float kLaneEndZ = 50;

// City as the game loads it (its player car from the spawner, every object of the map), with the
// physics and input systems; the benchmark's reference car joins the map's Bullet world.
struct CityWorld : DrivingEngine {
    PreferenceStore prefs;   // memory only: the first-run car, whatever this machine has saved
    ContentLibrary content{std::string(DL_SOURCE_DIR) + "/content"};
    GameObject* car = nullptr;
    RigidBody* body = nullptr;

    CityWorld() {
        prefs.make_current();
        LaunchOptions options;
        options.keyboard = true;   // the car reads the keyboard, not the on-screen controls
        set_launch_options(options);
        engine.set_content(&content);
        engine.set_blocking_loads(true);
        auto load = engine.load_scene_async("City");
        while (!load->done && !load->failed) engine.frame(kStep);
        // The spawner places the car after 0.2 s.
        for (int i = 0; i < 20; ++i) engine.frame(kStep);
        car = find_with_tag("Player");
        body = car ? car->get_component<RigidBody>() : nullptr;
        if (!body) return;
        restart();
        for (int i = 0; i < 50; ++i) engine.frame(kStep);
    }
    ~CityWorld() { engine.reset_scene("Empty"); }   // the map's objects go before the systems they talk to
    btDiscreteDynamicsWorld& bullet() { return engine.scene().find_extension<PhysicsWorld>()->bullet(); }
    // Back to the lane's start, standing: the car drives each lane from rest, as a player would.
    void restart() {
        car->transform().set_position({kOurLaneX, 0.06f, kLaneStartZ});
        car->transform().set_rotation({});
        body->set_velocity({});
        body->set_angular_velocity({});
    }
    void step() {
        const Vec3 p = car->transform().position();
        if (p.z > kLaneEndZ || std::fabs(p.x - kOurLaneX) > 8 || p.y < -5) restart();
        engine.frame(kStep);
    }
};

// Takes a body out of the simulation (and puts it back) while the map steps without it.
void park(btCollisionObject& body, bool parked) {
    body.forceActivationState(parked ? DISABLE_SIMULATION : DISABLE_DEACTIVATION);
}

struct CityReference {
    CityWorld& city;
    ReferenceCar car;

    explicit CityReference(CityWorld& c)
        : city(c),
          car(c.bullet(), btTransform(btQuaternion::getIdentity(), btVector3(kReferenceLaneX, car_test::kRideHeight + 0.3f, kLaneStartZ)),
              ReferenceCar::Tuning{30000, 4800}) {}
    void step() {
        for (int i = 0; i < 2; ++i) car.vehicle->applyEngineForce(600, i);
        const btVector3 p = car.chassis->getCenterOfMassPosition();
        if (p.z() > kLaneEndZ || std::fabs(p.x() - kReferenceLaneX) > 8 || p.y() < -5) {
            car.restart();
            car.chassis->setLinearVelocity(btVector3(0, 0, 0));
            car.chassis->setAngularVelocity(btVector3(0, 0, 0));
        }
        city.bullet().stepSimulation(kStep, 0, kStep);
    }
};

// Switches every component of the car off: it stays in the map for whoever watches it (camera,
// dashboard), but no longer drives, casts or moves.
void switch_off(GameObject& car) {
    for (Component* c : car.get_components_in_children<Component>(true)) c->set_enabled(false);
}

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d, double steps) { return std::chrono::duration<double, std::micro>(d).count() / steps; }



// A car's step costs what the map's step with that car costs over the same map's step without it.
// Two copies of City run side by side: in one our car drives; in the other it is switched off and
// the reference car drives in that map's Bullet world. Ours is timed through the engine's frame
// (controller, wheels, physics world), the reference through Bullet's world step (its action,
// then the integration). Both go at full throttle from rest along lanes across the drift lot.
void BM_PlayerCarOverReferenceOnCity(benchmark::State& state) {
    CityWorld driving;
    CityWorld still;
    if (!driving.body || !still.body) {
        state.SkipWithError("City has no player car");
        return;
    }
    switch_off(*still.car);
    still.engine.frame(kStep);
    CityReference ref(still);
    btDiscreteDynamicsWorld& bullet = still.bullet();
    btRigidBody& ref_bt = *ref.car.chassis;
    press_throttle();
    Clock::duration ours_time{}, map_time{}, ref_time{}, world_time{};
    double ours_cpu = 0, map_cpu = 0, ref_cpu = 0, world_cpu = 0;
    // The reference car sits out every baseline: the still map's frame is the map with no car
    // stepping at all, and the world step is the map's Bullet world without it.
    auto sit_out = [&](bool out) {
        park(ref_bt, out);
        if (out) bullet.removeAction(ref.car.vehicle.get());
        else bullet.addAction(ref.car.vehicle.get());
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = cpu_micros();
        for (int i = 0; i < 20; ++i) driving.step();
        const auto t1 = Clock::now();
        const double c1 = cpu_micros();
        sit_out(true);
        const auto t1b = Clock::now();
        const double c1b = cpu_micros();
        for (int i = 0; i < 20; ++i) still.engine.frame(kStep);
        const auto t2 = Clock::now();
        const double c2 = cpu_micros();
        sit_out(false);
        const auto t2b = Clock::now();
        const double c2b = cpu_micros();
        for (int i = 0; i < 20; ++i) ref.step();
        const auto t3 = Clock::now();
        const double c3 = cpu_micros();
        sit_out(true);
        const auto t4 = Clock::now();
        const double c4 = cpu_micros();
        for (int i = 0; i < 20; ++i) bullet.stepSimulation(kStep, 0, kStep);
        const auto t5 = Clock::now();
        const double c5 = cpu_micros();
        sit_out(false);
        ours_cpu += c1 - c0;
        map_cpu += c2 - c1b;
        ref_cpu += c3 - c2b;
        world_cpu += c5 - c4;
        ours_time += t1 - t0;
        map_time += t2 - t1b;
        ref_time += t3 - t2b;
        world_time += t5 - t4;
    }
    input().release_all();
    const double steps = static_cast<double>(state.iterations()) * 20;
    const double ours = micros(ours_time, steps) - micros(map_time, steps);
    const double reference = micros(ref_time, steps) - micros(world_time, steps);
    state.counters["ours_us"] = ours;
    state.counters["reference_us"] = reference;
    state.counters["map_frame_us"] = micros(map_time, steps);
    state.counters["map_world_step_us"] = micros(world_time, steps);
    state.counters["ratio"] = ours / reference;
    const double ours_c = (ours_cpu - map_cpu) / steps, reference_c = (ref_cpu - world_cpu) / steps;
    state.counters["ours_cpu_us"] = ours_c;
    state.counters["reference_cpu_us"] = reference_c;
    state.counters["ratio_cpu"] = ours_c / reference_c;
    state.counters["mph"] = driving.car->get_component<CarPhysics>()->Mph;
    state.counters["reference_kmh"] = ref.car.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_PlayerCarOverReferenceOnCity)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
