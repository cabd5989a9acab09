#pragma once
// The physics tests' world: an engine world of the test kit stepping the physics system at 60
// frames per second, a small test track (flat triangle-mesh ground, a 10° slope, a ramp, a wall)
// and a four-wheeled test car whose driver writes its wheels the way the game's car controller
// does.
#include <memory>

#include "content/Mesh.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/PhysicsWheel.h"
#include "physics/PrimitiveColliders.h"
#include "physics/RigidBody.h"

#include "kit/EngineWorld.h"

namespace dl::test {

// A flat square grid of 2·cells² triangles at y = 0, centred on the origin, facing up.
inline Mesh grid_mesh(float size, int cells) {
    Mesh m;
    const float step = size / static_cast<float>(cells);
    const float h = size / 2;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            m.vertices.push_back({{-h + step * static_cast<float>(i), 0, -h + step * static_cast<float>(j)}, {0, 1, 0}, Color::white()});
    auto at = [cells](int i, int j) { return static_cast<std::uint32_t>(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Clockwise seen from above (left-handed): the face normal points up.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            m.indices.insert(m.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    m.bounds_min = {-h, 0, -h};
    m.bounds_max = {h, 0, h};
    return m;
}

inline GameObject& add_ground(Scene& scene, float size = 2000, int cells = 40, std::string tag = "Road") {
    GameObject& go = scene.create_object("Ground");
    go.set_tag(std::move(tag));
    Scene::Batch batch(scene);
    auto& mc = go.add_component<MeshCollider>();
    mc.mesh.mesh = std::make_shared<const Mesh>(grid_mesh(size, cells));
    return go;
}

inline GameObject& add_box(Scene& scene, std::string name, Vec3 position, Vec3 size, Quat rotation = {}) {
    GameObject& go = scene.create_object(std::move(name));
    go.transform().set_position(position);
    go.transform().set_rotation(rotation);
    Scene::Batch batch(scene);
    go.add_component<BoxCollider>().size = size;
    return go;
}

// A square triangle-mesh plane tilted by `degrees` about x, rising toward +z from its lower edge
// at `foot`.
inline GameObject& add_slope(Scene& scene, std::string name, Vec3 foot, float degrees, float size = 60) {
    GameObject& go = scene.create_object(std::move(name));
    const Quat tilt = angle_axis(-degrees, Vec3::right());
    go.transform().set_position(foot + tilt * Vec3{0, 0, size / 2});
    go.transform().set_rotation(tilt);
    Scene::Batch batch(scene);
    go.add_component<MeshCollider>().mesh.mesh = std::make_shared<const Mesh>(grid_mesh(size, 6));
    return go;
}

// Ground 2 km square; the slope, ramp and wall stand to the sides of the long straight along
// x = 0, so cars can speed up from z = -900 and turn anywhere around the middle.
inline constexpr Vec3 kSlopeFoot{-600, 0, 0};
inline constexpr Vec3 kRampFoot{600, 0, 0};
inline constexpr Vec3 kWallCenter{600, 2, 300};

// A point on the slope, `along` metres up it from its foot, `height` above its surface.
inline Vec3 slope_point(float along, float height = 0) {
    return kSlopeFoot + angle_axis(-10, Vec3::right()) * Vec3{0, height, along};
}

inline void build_test_track(Scene& scene) {
    add_ground(scene);
    add_slope(scene, "Slope", kSlopeFoot, 10);
    add_slope(scene, "Ramp", kRampFoot, 15, 8);
    add_box(scene, "Wall", kWallCenter, {40, 4, 2});
}

// The test car's driver: the game's grip mode 0, steering, drive and brakes; with the handbrake
// on, the rear wheels' stiffness falls further, to handbrake_rear_stiffness.
class TestDriver final : public Component {
public:
    float throttle = 0;   // -1..1
    float steering = 0;   // -1..1, right positive; reached at steering_rate per second, as an input axis does
    float steering_rate = 3;
    bool brake = false;
    bool handbrake = false;
    bool rear_drive = false;
    bool write_curves = true;
    float engine_torque = 600;
    float brake_torque = 500;
    float stiffness = 0;   // the sideways curve's stiffness, moved like the game moves it
    float rear_stiffness = 0;
    float handbrake_rear_stiffness = 0.5f;
    PhysicsWheel* wheels[4] = {};
    RigidBody* body = nullptr;

    float mph() const { return 2 * body->velocity().length(); }

    void fixed_update() override {
        const float dt = 0.02f;
        const float mph_now = mph();
        const float limit = lerp(30.0f, 6.0f, mph_now / 80.0f);
        steer_now = move_towards(steer_now, steering, steering_rate * dt);
        wheels[0]->steer_angle = wheels[1]->steer_angle = limit * steer_now;
        const int driven = rear_drive ? 2 : 0;
        for (int i = 0; i < 4; ++i) wheels[i]->motor_torque = 0;
        wheels[driven]->motor_torque = wheels[driven + 1]->motor_torque = engine_torque * throttle;
        const bool braking = brake || handbrake;
        for (auto* w : wheels) w->brake_torque = braking ? brake_torque * 0.5f : 0;
        body->drag = braking ? 0.55f : 0.05f;
        if (!write_curves) return;
        bool all_down = true;
        for (auto* w : wheels) all_down &= w->is_grounded();
        FrictionCurve curve = wheels[0]->sideways_friction;
        if (all_down) {
            // The rear follows the front, except under the handbrake.
            if (handbrake) rear_stiffness = std::max(handbrake_rear_stiffness, rear_stiffness - 20 * dt);
            else rear_stiffness = std::min(stiffness, rear_stiffness + 4 / 3.0f * dt);
            const float slip = std::fabs(wheels[3]->sideways_slip());
            for (int pass = 0; pass < 4; ++pass) {
                if (slip > 0.1f && mph_now > 30) {
                    down_to(1.5f, 1 / 3.0f, dt);
                    curve = {1.1f, 3, 1, 2, stiffness};
                } else if (handbrake) {
                    down_to(1, 5, dt);
                    curve = {1.3f, 2.5f, 1, 2, stiffness};
                } else {
                    if (stiffness < 4) up_to(4, 1 / 3.0f, dt);
                    else down_to(4, 1 / 3.0f, dt);
                    curve = {1.1f, 3, 1, 2, stiffness};
                }
            }
        }
        for (int i = 0; i < 2; ++i) wheels[i]->sideways_friction = curve;
        if (all_down) curve.stiffness = std::min(curve.stiffness, rear_stiffness);
        for (int i = 2; i < 4; ++i) wheels[i]->sideways_friction = curve;
    }

private:
    float steer_now = 0;
    void down_to(float x, float rate, float dt) {
        if (stiffness > x) stiffness = std::max(x, stiffness - rate * dt);
    }
    void up_to(float x, float rate, float dt) {
        if (stiffness < x) stiffness = std::min(x, stiffness + rate * dt);
    }
};

struct TestCar {
    GameObject* root = nullptr;
    RigidBody* body = nullptr;
    PhysicsWheel* wheels[4] = {};   // front left, front right, rear left, rear right
    TestDriver* driver = nullptr;
};

// Car geometry: wheel centres at (±0.8, 0.3, ±1.3); at rest the wheel bottoms are 0.15 below
// the car's origin, so a car placed 0.15 above the ground starts at rest.
inline constexpr float kCarRideHeight = 0.15f;
inline constexpr float kRearGrip = 1.15f;

inline TestCar build_test_car(Scene& scene, Vec3 position, Quat rotation = {}, bool with_driver = true) {
    TestCar car;
    GameObject& root = scene.create_object("TestCar");
    root.set_tag("Player");
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    car.root = &root;
    Scene::Batch batch(scene);
    auto& body = root.add_component<RigidBody>();
    body.mass = 1200;
    body.drag = 0.05f;
    body.angular_drag = 0.05f;
    body.max_angular_velocity = 5;
    body.set_center_of_mass({0, 0.3f, 0});
    car.body = &body;
    auto& chassis = root.add_component<BoxCollider>();
    chassis.center = {0, 0.55f, 0};
    chassis.size = {1.8f, 0.6f, 4.2f};
    const Vec3 at[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.create_object(names[i], &root.transform());
        w.transform().set_local_position(at[i]);
        auto& wheel = w.add_component<PhysicsWheel>();
        wheel.radius = 0.35f;
        wheel.suspension_distance = 0.2f;
        wheel.suspension_spring = {35000, 4500, 0.5f};
        // Forces act just below the centre of mass, as the game's controller places them.
        wheel.force_app_point_distance = (0.3f - at[i].y + wheel.radius) - 0.03f;
        wheel.sideways_friction = {0, 0, 0, 0, 0};
        // Wider rear tyres, as the game's cars carry: the rear holds at the grip limit.
        if (i >= 2) wheel.sideways_grip = kRearGrip;
        car.wheels[i] = &wheel;
    }
    if (with_driver) {
        auto& d = root.add_component<TestDriver>();
        d.body = &body;
        for (int i = 0; i < 4; ++i) d.wheels[i] = car.wheels[i];
        car.driver = &d;
    }
    return car;
}

// An engine with the physics system, stepped at 60 frames per second.
struct PhysicsRig : EngineWorld {
    PhysicsRig() : EngineWorld({"physics"}) {}
    void frame(float dt = kFrame) { frames(1, dt); }
    void run_frames(int n) { frames(n); }
};

}  // namespace dl::test
