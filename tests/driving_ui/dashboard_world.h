#pragma once
// The chase camera's and the dashboard's world: the kit's engine world with input and physics,
// saved data in a memory-only store of its own, and, as a test asks for them, a player car (its
// CarPhysics switched off so a test sets Mph and the rest directly; on request it stands on flat
// ground on a rigid body and four physics wheels, its motion held by SlideHold), the chase
// camera, and the "Features" object with the touch controls and the dashboard wired to its texts,
// needles, gauge, panel, grip selector, six cameras, four random views and twelve action
// viewpoints.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "driving_ui/AndroidPhone.h"
#include "driving_ui/CameraPhysics.h"
#include "driving_ui/DashboardDisplay.h"
#include "physics/PhysicsWheel.h"
#include "physics/RigidBody.h"
#include "prefs/PreferenceStore.h"
#include "render/Camera.h"
#include "vehicle/CarPhysics.h"

#include "kit/EngineWorld.h"
#include "kit/FreshInput.h"
#include "kit/LogCapture.h"

namespace dash_test {

using dl::test::kFrame;
using dl::test::LogCapture;
inline constexpr float kRideHeight = 0.15f;

// Holds the car body's motion every physics step: a velocity in world axes and no spin.
class SlideHold final : public dl::Behaviour {
public:
    dl::RigidBody* body = nullptr;
    std::optional<dl::Vec3> velocity;
    void fixed_update() override;
};

struct Car {
    dl::GameObject* root = nullptr;
    CarPhysics* physics = nullptr;
    dl::RigidBody* body = nullptr;          // only on the ground
    dl::PhysicsWheel* wheels[4] = {};       // front left, front right, rear left, rear right
    dl::GameObject* center_of_mass = nullptr;
    dl::GameObject* interior = nullptr;     // tagged "Interior", under "Cabin"
    dl::AudioSource* engine_sound = nullptr;
};

struct Dashboard {
    dl::GameObject* features = nullptr;
    AndroidPhone* phone = nullptr;
    DashboardDisplay* display = nullptr;
    std::vector<dl::Text*> meter;       // gear, speed
    std::vector<dl::Text*> drift;       // total, money, points, rating
    dl::UiRect* rpm = nullptr;
    dl::UiRect* kmh = nullptr;
    dl::Image* gauge = nullptr;
    dl::Image* flame = nullptr;         // the image on NitroImage
    dl::GameObject* panel = nullptr;
    dl::Dropdown* grip = nullptr;
    dl::Text* camera_name = nullptr;
    std::vector<dl::GameObject*> cameras;
    std::vector<dl::GameObject*> views;
    std::vector<dl::GameObject*> viewpoints;
};

class DashWorld : public testing::Test, public dl::test::EngineWorld {
protected:
    DashWorld();
    ~DashWorld() override;

    // The player car at `at`: parked (never touching anything) or on flat ground.
    Car& add_car(bool on_ground = false, dl::Vec3 at = {0, kRideHeight, 0});
    Dashboard& add_dashboard();
    CameraPhysics& add_chase_camera();

    dl::PreferenceStore store;
    Car car;
    Dashboard dash;
    CameraPhysics* chase = nullptr;
    dl::Camera* chase_view = nullptr;
    SlideHold* hold = nullptr;

private:
    dl::test::FreshInput fresh_input_;
};

}  // namespace dash_test
