#pragma once
// The car tests' world: the kit's engine world with physics, input and silent audio; flat road
// ground with a patch tagged "Grass", a 10° slope and a wall; a four-wheeled player car with
// CarPhysics wired to lights, sounds, emitters and visible wheels the way a car template does;
// and optionally the "Features" object with the touch controls.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "driving_ui/AndroidPhone.h"
#include "physics/PhysicsWheel.h"
#include "physics/RigidBody.h"
#include "render/ParticleEmitter.h"
#include "vehicle/CarPhysics.h"

#include "kit/EngineWorld.h"
#include "kit/FreshInput.h"

namespace car_test {

inline constexpr float kStep = 0.02f;            // one frame of exactly one physics step
inline constexpr float kRideHeight = 0.15f;      // the car's origin above the ground at rest
inline constexpr dl::Vec3 kGrassCenter{200, 0, 0};
inline constexpr dl::Vec3 kSlopeFoot{-600, 0, 0};
inline constexpr dl::Vec3 kWallCenter{600, 2, 300};

// Holds chosen conditions every physics step, ahead of the car's own step (it is created
// first): the car's speed value and the body's motion, so a sub-step sees exactly these.
class Conditions final : public dl::Behaviour {
public:
    CarPhysics* car = nullptr;
    dl::RigidBody* body = nullptr;
    std::optional<float> mph;
    std::optional<float> position_z;
    std::optional<dl::Vec3> velocity;           // world axes
    std::optional<dl::Vec3> angular_velocity;   // world axes
    std::optional<dl::Quat> rotation;
    void fixed_update() override;
};

// Makes an object named after each template asked for (sparks and the like).
class NamedObjects final : public dl::ContentSource {
public:
    bool has_scene(std::string_view) const override { return false; }
    std::unique_ptr<dl::SceneBuilder> begin_scene(std::string_view) override { return nullptr; }
    dl::GameObject& instantiate(dl::Scene& scene, std::string_view name, dl::Transform* parent) override {
        return scene.create_object(std::string(name), parent);
    }
    dl::GameObject& clone(dl::Scene& scene, const dl::GameObject& original, dl::Transform* parent) override {
        return scene.create_object(original.name(), parent);
    }
};

struct PlayerCar {
    dl::GameObject* root = nullptr;
    CarPhysics* physics = nullptr;
    dl::RigidBody* body = nullptr;
    dl::PhysicsWheel* wheels[4] = {};   // front left, front right, rear left, rear right
    dl::Transform* shown[4] = {};       // the visible wheels
    dl::GameObject* chassis = nullptr;
    dl::GameObject* steering_wheel = nullptr;
    dl::ParticleEmitter* smoke[4] = {};
};

struct WorldOptions {
    bool touch_controls = false;         // a "Features" object with AndroidPhone, Android on
    dl::Vec3 car_position{0, kRideHeight, -900};
    dl::Quat car_rotation{};
    bool ground = true;                  // the flat ground (else only the patches below)
    float car_mass = 1200;
};

class CarWorld : public dl::test::EngineWorld {
public:
    explicit CarWorld(WorldOptions options = {});
    ~CarWorld() override;

    NamedObjects content;
    PlayerCar car;
    Conditions* conditions = nullptr;
    AndroidPhone* phone = nullptr;

    CarPhysics& physics() { return *car.physics; }
    dl::RigidBody& body() { return *car.body; }
    dl::PhysicsWheel& wheel(int k) { return *car.wheels[k]; }

    // Exactly one physics step per call.
    void step(int n = 1);
    // Frames of 1/60 s, as the game runs.
    void seconds(float s);
    // Holds a key down from the next frame on, or lets it go.
    void key(const std::string& name, bool down);
    // A key pressed for exactly the next physics step.
    void tap(const std::string& name);
    // Full throttle (key W) until the speed value reaches mph, then off; false if it never did.
    bool reach_mph(float mph, float max_seconds = 30);
    int count_objects(const std::string& name) const;

    // An object (a lamp, the skid marks) whose active flag the car drives.
    dl::GameObject* object(const std::string& name) const;
    dl::AudioSource* sound(const std::string& name) const;

private:
    dl::test::FreshInput fresh_input_{2, 1};
};

PlayerCar build_player_car(dl::Scene& scene, dl::Vec3 position, dl::Quat rotation, float mass = 1200);

}  // namespace car_test
