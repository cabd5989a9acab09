/*
 * Builds the scene for the dashboard and chase camera tests: a player car, the dashboard with its
 * canvas, or a chase camera, each made by its own call when a test asks for it. The builders
 * create the objects, add and wire the components, and keep pointers in car, dash, chase,
 * chase_view and hold for the tests to use. The constructor has the input and physics systems and
 * the test's own saved data ready before that. With a car on the ground, SlideHold then dictates
 * the body's motion at each physics step.
 */
#include "dashboard_world.h"

#include <cmath>

#include "core/Scene.h"
#include "platform/physics/test_track.h"
#include "physics/PrimitiveColliders.h"
#include "ui/Canvas.h"

namespace dash_test {

void SlideHold::fixed_update() {
    // Until a test gives a velocity, the body is left to the physics.
    if (!body || !velocity) return;
    // Set again at each step, because gravity, tyre forces and contacts would otherwise change the
    // motion from one step to the next.
    body->set_velocity(*velocity);
    body->set_angular_velocity({});
}

namespace {

// `at` is an offset from the parent, not a place in the world.
dl::GameObject& child(dl::Scene& scene, dl::GameObject& parent, const std::string& name, dl::Vec3 at = {}) {
    dl::GameObject& go = scene.create_object(name, &parent.transform());
    go.transform().set_local_position(at);
    return go;
}

dl::Text& text(dl::Scene& scene, dl::GameObject& parent, const std::string& name) {
    dl::GameObject& go = child(scene, parent, name);
    go.add_component<dl::UiRect>().size = {240, 40};
    return go.add_component<dl::Text>();
}

}  // namespace

DashWorld::DashWorld() {
    add_systems({"input", "physics"});
    // Comes before any component is added, so the balance the dashboard reads and writes is the
    // one tests reach through `store`.
    store.make_current();
}

// A test may end with the scale changed, as the slow motion case of Sliding does with 0.5, so it
// is put back here.
DashWorld::~DashWorld() { engine.set_time_scale(1); }

Car& DashWorld::add_car(bool on_ground, dl::Vec3 at) {
    dl::Scene& s = engine.scene();
    if (on_ground) dl::test::add_ground(s, 2000, 40, "Road");
    dl::GameObject& root = s.create_object("PlayerCar");
    root.set_tag("Player");
    root.transform().set_position(at);
    car.root = &root;
    dl::Scene::Batch batch(s);
    // A parked car gets no rigid body, collider or SlideHold: car.body and hold stay null, and a
    // test that sets hold->velocity must ask for ground.
    if (on_ground) {
        auto& body = root.add_component<dl::RigidBody>();
        body.mass = 1200;
        car.body = &body;
        auto& box = root.add_component<dl::BoxCollider>();
        // The box reaches from 0.25 to 0.85 above the root, 0.55 plus or minus half of 0.6, which
        // leaves the space beneath it to the wheels.
        box.center = {0, 0.55f, 0};
        box.size = {1.8f, 0.6f, 4.2f};
        hold = &s.create_object("SlideHold").add_component<SlideHold>();
        hold->body = &body;
    }
    // Off: the tests write the car's speed, gear and flags themselves.
    car.physics = &root.add_component<CarPhysics>();
    car.physics->set_enabled(false);
    car.center_of_mass = &child(s, root, "CenterofMass", {0, 0.5f, 0.2f});
    car.center_of_mass->set_tag("CenterofMass");
    car.physics->CenterOfMass = car.center_of_mass->transform();
    dl::GameObject& cabin = child(s, root, "Cabin", {0, 0.4f, 0});
    car.interior = &child(s, cabin, "Interior", {-0.4f, 0.6f, 0.1f});
    car.interior->set_tag("Interior");
    // +z is ahead and -x is left. The order fixes the wheel numbers: the sliding tests read index
    // 3, the rear right wheel.
    const dl::Vec3 at4[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        auto& w = child(s, root, "Wheel" + std::to_string(i), at4[i]).add_component<dl::PhysicsWheel>();
        w.radius = 0.35f;
        w.suspension_distance = 0.2f;
        w.suspension_spring = {35000, 4500, 0.5f};
        car.wheels[i] = &w;
        car.physics->WheelsColliders.emplace_back(w);
    }
    car.engine_sound = &child(s, root, "EngineSound").add_component<dl::AudioSource>();
    car.physics->Engine = *car.engine_sound;
    return car;
}

Dashboard& DashWorld::add_dashboard() {
    dl::Scene& s = engine.scene();
    dl::GameObject& canvas = s.create_object("Canvas");
    canvas.add_component<dl::Canvas>();
    dash.features = &s.create_object("Features");
    dash.features->set_tag("Features");

    for (const char* name : {"Gear", "Speed"}) dash.meter.push_back(&text(s, canvas, name));
    dash.rpm = &child(s, canvas, "RPMNeedle").add_component<dl::UiRect>();
    dash.kmh = &child(s, canvas, "KMHNeedle").add_component<dl::UiRect>();
    dl::GameObject& gauge = child(s, canvas, "NitroGauge");
    gauge.add_component<dl::UiRect>();
    dash.gauge = &gauge.add_component<dl::Image>();
    dl::GameObject& flame = child(s, canvas, "NitroFlame");
    flame.add_component<dl::UiRect>();
    dash.flame = &flame.add_component<dl::Image>();
    dash.panel = &child(s, canvas, "DriftPanel");
    dash.panel->add_component<dl::UiRect>();
    // The order gives each text its role, as the display receives the list just as it stands.
    // Total and money hang on the canvas itself, points and rating under the panel.
    dash.drift.push_back(&text(s, canvas, "DriftTotal"));
    dash.drift.push_back(&text(s, canvas, "DriftMoney"));
    dash.drift.push_back(&text(s, *dash.panel, "DriftPoints"));
    dash.drift.push_back(&text(s, *dash.panel, "DriftRating"));
    dl::GameObject& grip = child(s, canvas, "GripMode");
    grip.add_component<dl::UiRect>();
    dash.grip = &grip.add_component<dl::Dropdown>();
    // Six entries, so the selector's values run from 0 to 5.
    dash.grip->options = {"Normal", "Sport", "Drift", "Race", "Ice", "Snow"};
    dash.camera_name = &text(s, canvas, "CameraName");

    const char* cameras[6] = {"ChaseCamera", "HighCamera", "HoodCamera", "InteriorCamera", "ActionCamera", "RandomRig"};
    for (int i = 0; i < 6; ++i) {
        dl::GameObject& cam = s.create_object(cameras[i]);
        cam.add_component<dl::Camera>();
        // Only the first camera starts active. The sixth is the rig that holds the four views made
        // next.
        cam.set_active(i == 0);
        dash.cameras.push_back(&cam);
    }
    for (int i = 0; i < 4; ++i) {
        // The views sit at z -4, -3, -2 and -1 from the rig, and only the last starts active.
        dl::GameObject& view = child(s, *dash.cameras[5], "View" + std::to_string(i), {0, 1.5f, -4.0f + static_cast<float>(i)});
        view.set_active(i == 3);
        dash.views.push_back(&view);
    }
    // Viewpoints round the middle of the ground, 30 m out (within the action camera's range of a
    // car near the middle), each turned a little.
    for (int i = 0; i < 12; ++i) {
        dl::GameObject& point = s.create_object("Viewpoint" + std::to_string(i));
        // Twelve steps of 30 degrees close the circle. For i = 3 the angle is 90 degrees, which
        // gives the place (30, 3, 0) and a heading of 90 as well.
        const float a = static_cast<float>(i) * 30 * dl::kDeg2Rad;
        point.transform().set_position({30 * std::sin(a), 3, 30 * std::cos(a)});
        point.transform().set_euler_angles({5, static_cast<float>(i) * 30, 0});
        dash.viewpoints.push_back(&point);
    }

    // Lives until the function returns, so it spans adding both components and all the wiring
    // below.
    dl::Scene::Batch batch(s);
    dash.phone = &dash.features->add_component<AndroidPhone>();
    dash.display = &dash.features->add_component<DashboardDisplay>();
    DashboardDisplay& d = *dash.display;
    for (dl::Text* t : dash.meter) d.TextingMeter.emplace_back(*t);
    for (dl::Text* t : dash.drift) d.TextingDrift.emplace_back(*t);
    d.RPMNeedle = *dash.rpm;
    d.KMHNeedle = *dash.kmh;
    d.Shifter = *dash.gauge;
    // This field takes the flame's object, while Shifter above takes the gauge's image component.
    d.NitroImage = flame;
    d.Panelling = dash.panel;
    d.WheelsPhysics = *dash.grip;
    d.TextingKamera = *dash.camera_name;
    for (dl::GameObject* c : dash.cameras) d.Kameralar.emplace_back(c);
    for (dl::GameObject* v : dash.views) d.Randomation.emplace_back(v);
    for (dl::GameObject* p : dash.viewpoints) d.Actioning.emplace_back(p);
    return dash;
}

CameraPhysics& DashWorld::add_chase_camera() {
    dl::GameObject& go = engine.scene().create_object("ChaseCamera");
    dl::Scene::Batch batch(engine.scene());
    // The dashboard's own "ChaseCamera" carries just a Camera; this one also has CameraPhysics and
    // is not entered in dash.cameras.
    chase_view = &go.add_component<dl::Camera>();
    chase = &go.add_component<CameraPhysics>();
    chase->Distance = 5;
    chase->Height = 1.63f;
    chase->Elevation = 10;
    chase->Dampening = 2.5f;
    return *chase;
}

}  // namespace dash_test
