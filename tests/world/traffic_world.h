/*
 * Builds the scenes the traffic and police tests drive. Each builder creates its objects in the
 * scene it is given, hands references to them to the AI component's public fields, and returns a
 * struct of raw pointers to the same objects. The scene owns everything, so such a struct may be
 * used only while its objects live. World then advances the scene in frames of kStep, and the
 * tests read the results back through the returned pointers.
 */
#pragma once
// The traffic and police tests' world: physics and silent audio stepped one physics step a
// frame; a traffic car floating without gravity (nothing but its own step moves it), and a police
// car on four physics wheels beside the player's centre-of-mass marker.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "physics/PhysicsWheel.h"
#include "physics/PrimitiveColliders.h"
#include "physics/RigidBody.h"
#include "world/Artificial.h"
#include "world/ArtificialPolis.h"

#include "kit/EngineWorld.h"

namespace traffic_test {

inline constexpr float kStep = 0.02f;   // one frame of exactly one physics step

// `at` is an offset in the parent's space, not a world position. Under an unrotated root at (10,
// 1, 5), a child at (-0.7, -0.4, 1.2) lands at (9.3, 0.6, 6.2). The returned reference is to an
// object the scene owns.
inline dl::GameObject& child(dl::Scene& scene, dl::GameObject& parent, const std::string& name, dl::Vec3 at = {}) {
    dl::GameObject& go = scene.create_object(name, &parent.transform());
    go.transform().set_local_position(at);
    return go;
}

struct TrafficCar {
    dl::GameObject* root = nullptr;
    Artificial* ai = nullptr;
    dl::RigidBody* body = nullptr;
    dl::GameObject* brake_lights = nullptr;
    dl::AudioSource* engine = nullptr;
    std::vector<dl::Transform*> wheels;
};

// A car at `at` facing +z with the waypoints given (world positions), cruising at `speed`.
inline TrafficCar build_traffic_car(dl::Scene& scene, dl::Vec3 at, const std::vector<dl::Vec3>& waypoints, float speed,
                                    bool moving = true) {
    TrafficCar car;
    // The waypoints are root objects, so they stay put while the car drives. Their names P0, P1
    // and so on must be unique in the scene, because the last loop looks them up by name.
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        dl::GameObject& p = scene.create_object("P" + std::to_string(i));
        p.transform().set_position(waypoints[i]);
    }
    dl::GameObject& root = scene.create_object("Traffic");
    // The root is placed before the body and collider are added, so both begin at `at` and need no
    // later move.
    root.transform().set_position(at);
    car.root = &root;
    dl::Scene::Batch batch(scene);
    auto& body = root.add_component<dl::RigidBody>();
    body.mass = 1000;
    // The four wheels below are bare transforms without colliders, so no suspension would hold the
    // car up.
    body.use_gravity = false;
    car.body = &body;
    auto& box = root.add_component<dl::BoxCollider>();
    box.size = {1.7f, 1.4f, 3.8f};
    auto& ai = root.add_component<Artificial>();
    car.ai = &ai;
    ai.MotorGucu = speed;
    ai.HareketEdiyorMu = moving;
    ai.TekerHizi = 5;
    ai.MerkezNoktasi = dl::Ref<dl::Transform>(child(scene, root, "CenterOfMass", {0, -0.3f, 0.2f}).transform());
    car.brake_lights = &child(scene, root, "BrakeLights");
    ai.FrenLambalari = car.brake_lights;
    dl::GameObject& sounds = child(scene, root, "Engine");
    car.engine = &sounds.add_component<dl::AudioSource>();
    car.engine->clip = "engine";
    car.engine->loop = true;
    ai.MotorSesi = dl::Ref<dl::AudioSource>(*car.engine);
    for (int k = 0; k < 4; ++k) {
        // k % 2 picks the side and k < 2 the axle: wheel 0 is at x -0.7, z 1.2, wheel 1 at 0.7,
        // 1.2, wheel 2 at -0.7, -1.2 and wheel 3 at 0.7, -1.2.
        dl::GameObject& w = child(scene, root, "Wheel" + std::to_string(k), {k % 2 ? 0.7f : -0.7f, -0.4f, k < 2 ? 1.2f : -1.2f});
        car.wheels.push_back(&w.transform());
        ai.TekerTransformlari.emplace_back(w.transform());
    }
    // Noktalar keeps the order of `waypoints`, and an empty list leaves it empty. The result of
    // find is used unchecked because the first loop created each of these names.
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        ai.Noktalar.emplace_back(scene.find("P" + std::to_string(i))->transform());
    return car;
}

struct PoliceCar {
    dl::GameObject* root = nullptr;
    ArtificialPolis* ai = nullptr;
    dl::RigidBody* body = nullptr;
    // Index i means the same corner in `wheels`, `shown` and the AI's two wheel lists, so a test
    // can compare a physics wheel with its visible one.
    dl::PhysicsWheel* wheels[4] = {};
    dl::Transform* shown[4] = {};
    dl::AudioSource* engine = nullptr;
};

inline PoliceCar build_police_car(dl::Scene& scene, dl::Vec3 at, bool gravity = true) {
    PoliceCar car;
    dl::GameObject& root = scene.create_object("Police");
    root.transform().set_position(at);
    car.root = &root;
    dl::Scene::Batch batch(scene);
    auto& body = root.add_component<dl::RigidBody>();
    body.mass = 1300;
    body.use_gravity = gravity;
    car.body = &body;
    auto& box = root.add_component<dl::BoxCollider>();
    // The box spans heights 0.4 to 1.4 above the root, while a wheel centred at 0.41 with radius
    // 0.32 reaches down to 0.09. The wheels therefore meet level ground before the body does.
    box.center = {0, 0.9f, 0};
    box.size = {1.8f, 1.0f, 4.4f};
    auto& ai = root.add_component<ArtificialPolis>();
    car.ai = &ai;
    ai.CenterOfMass = dl::Ref<dl::Transform>(child(scene, root, "CenterOfMass", {0, 0.3f, 0.1f}).transform());
    const dl::Vec3 wheel_at[4] = {{-0.83f, 0.41f, 1.4f}, {0.83f, 0.41f, 1.4f}, {-0.83f, 0.41f, -1.4f}, {0.83f, 0.41f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        auto& w = child(scene, root, "WheelCollider" + std::to_string(i), wheel_at[i]).add_component<dl::PhysicsWheel>();
        w.radius = 0.32f;
        w.suspension_distance = 0.2f;
        w.suspension_spring = {38000, 4800, 0.5f};
        car.wheels[i] = &w;
        ai.WheelsColliders.emplace_back(w);
        dl::GameObject& shown = child(scene, root, "Wheel" + std::to_string(i), wheel_at[i]);
        car.shown[i] = &shown.transform();
        ai.WheelsTransforms.emplace_back(shown.transform());
    }
    car.engine = &child(scene, root, "Engine").add_component<dl::AudioSource>();
    car.engine->clip = "engine";
    ai.Engine = dl::Ref<dl::AudioSource>(*car.engine);
    ai.Moving = true;
    return car;
}

// The player's centre-of-mass marker, which the police car chases.
inline dl::GameObject& add_player_marker(dl::Scene& scene, dl::Vec3 at) {
    // Name and tag are spelled with a small "of", unlike the cars' own "CenterOfMass" children, so
    // an exact lookup tells the marker from those.
    dl::GameObject& marker = scene.create_object("CenterofMass");
    marker.set_tag("CenterofMass");
    marker.transform().set_position(at);
    return marker;
}

class World : public dl::test::EngineWorld {
public:
    World() : EngineWorld({"physics", "audio"}) {}
    void step(int n = 1) { frames(n, kStep); }
};

}  // namespace traffic_test
