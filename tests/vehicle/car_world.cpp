/*
 * Builds the scene the car tests drive in and moves it forward in time. The CarWorld constructor
 * lays out the ground and obstacles, then creates the Conditions object, then the car, and finally
 * links the two. build_player_car wires the car's parts into CarPhysics and returns plain pointers
 * to them; the scene owns the objects, so the pointers last only as long as those do. Tests then
 * hold keys or set conditions, advance the world, and read results through the same pointers or by
 * object name.
 */
#include "car_world.h"

#include "core/Scene.h"
#include "platform/physics/test_track.h"
#include "physics/PrimitiveColliders.h"
#include "render/LensFlare.h"

namespace car_test {

void Conditions::fixed_update() {
    // Both pointers are filled in only after the car is built, so until then there is nothing to
    // act on.
    if (!car || !body) return;
    // Each condition is optional. One that is not set leaves its value to the simulation, and one
    // that is set is written again at every step until it is reset.
    if (rotation) car->transform().set_rotation(*rotation);
    if (velocity) body->set_velocity(*velocity);
    if (angular_velocity) body->set_angular_velocity(*angular_velocity);
    if (mph) car->Mph = *mph;
    if (position_z) car->PositionZ = *position_z;
}

namespace {

// The position is relative to the parent, not to the world.
dl::GameObject& child(dl::Scene& scene, dl::GameObject& parent, const std::string& name, dl::Vec3 at = {}) {
    dl::GameObject& go = scene.create_object(name, &parent.transform());
    go.transform().set_local_position(at);
    return go;
}

// Each source gets a child object of its own, so CarWorld::sound can find it by that object's
// name.
dl::Ref<dl::AudioSource> sound(dl::Scene& scene, dl::GameObject& parent, const std::string& name, const std::string& clip,
                               bool loop) {
    auto& s = child(scene, parent, name).add_component<dl::AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return dl::Ref<dl::AudioSource>(s);
}

dl::ParticleEmitter& emitter(dl::Scene& scene, dl::GameObject& parent, const std::string& name, dl::Vec3 at) {
    auto& e = child(scene, parent, name, at).add_component<dl::ParticleEmitter>();
    // Starts switched off, so any emission a test sees was turned on later.
    e.emit = false;
    return e;
}

}  // namespace

PlayerCar build_player_car(dl::Scene& scene, dl::Vec3 position, dl::Quat rotation, float mass) {
    PlayerCar car;
    dl::GameObject& root = scene.create_object("PlayerCar");
    root.set_tag("Player");
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    car.root = &root;
    // Wired completely before anything wakes, as a template is.
    dl::Scene::Batch batch(scene);
    auto& body = root.add_component<dl::RigidBody>();
    body.mass = mass;
    body.drag = 0.05f;
    car.body = &body;
    auto& box = root.add_component<dl::BoxCollider>();
    // The box spans heights 0.25 to 0.85 above the car's origin, which leaves room for the wheels
    // beneath it.
    box.center = {0, 0.55f, 0};
    box.size = {1.8f, 0.6f, 4.2f};

    auto& cp = root.add_component<CarPhysics>();
    car.physics = &cp;
    dl::GameObject& com = child(scene, root, "CenterofMass", {0, 0.3f, 0});
    com.set_tag("CenterofMass");
    cp.CenterOfMass = dl::Ref<dl::Transform>(com.transform());
    car.chassis = &child(scene, root, "Chassis");
    cp.Chassis = car.chassis;
    car.steering_wheel = &child(scene, *car.chassis, "SteeringWheel", {-0.4f, 0.9f, 0.5f});
    car.steering_wheel->transform().set_local_euler_angles({20, 0, 0});
    cp.SteeringWheeling = car.steering_wheel;

    // Wheels, visible wheels and smoke emitters share this order of front left, front right, rear
    // left, rear right. The lists in CarPhysics are filled in the same order, so one index means
    // the same corner in all of them.
    const dl::Vec3 at[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        auto& w = child(scene, root, std::string("Wheel") + names[i], at[i]).add_component<dl::PhysicsWheel>();
        // These figures go with kRideHeight: at rest the wheel's mount is 0.3 + 0.15 = 0.45 above
        // the ground, which is the radius plus half the suspension distance. Changing one calls
        // for checking the others.
        w.radius = 0.35f;
        w.suspension_distance = 0.2f;
        w.suspension_spring = {35000, 4500, 0.5f};
        car.wheels[i] = &w;
        cp.WheelsColliders.emplace_back(w);
        dl::GameObject& shown = child(scene, root, std::string("Visual") + names[i], at[i]);
        car.shown[i] = &shown.transform();
        cp.WheelsTransforms.emplace_back(shown.transform());
    }
    cp.GearRatio = {30, 60, 90, 130, 170, 400};

    cp.Heading = &child(scene, root, "Heading");
    cp.Braking = &child(scene, root, "Braking");
    cp.Reversing = &child(scene, root, "Reversing");
    // Ordered by side, unlike the wheels: 0 and 1 are the left lamps, 2 and 3 the right, with the
    // front one first in each pair.
    const dl::Vec3 lamps[4] = {{-0.8f, 0.6f, 2.1f}, {-0.8f, 0.6f, -2.1f}, {0.8f, 0.6f, 2.1f}, {0.8f, 0.6f, -2.1f}};
    for (int i = 0; i < 4; ++i) {
        dl::GameObject& lamp = child(scene, root, "Indicator" + std::to_string(i), lamps[i]);
        lamp.add_component<dl::LensFlare>();
        cp.Indicatoring.emplace_back(lamp);
    }
    cp.Engine = sound(scene, root, "EngineSound", "engine", true);
    cp.Gearing = sound(scene, root, "GearSound", "gear", false);
    cp.Speeding = sound(scene, root, "SpeedSound", "engine", true);
    cp.Indicator = sound(scene, root, "IndicatorSound", "indicator", true);
    cp.Impacting = {sound(scene, root, "Impact0", "crash", false), sound(scene, root, "Impact1", "crash", false)};
    // Grass comes first and road second; the index chooses the surface.
    cp.Skidmarksing = {sound(scene, root, "SkidGrass", "skid_grass", true), sound(scene, root, "SkidRoad", "skid", true)};
    cp.Skidmarks = &child(scene, root, "Skidmarks");
    // NamedObjects answers a request for this template with an object of the same name, so
    // count_objects can count the sparks.
    cp.Sparkleting = "effects/Spark";
    cp.ExhaustFire = &child(scene, root, "ExhaustFire", {0.5f, 0.3f, -2.2f});
    cp.ExhaustBoost = &child(scene, root, "ExhaustBoost", {0.5f, 0.3f, -2.2f});
    for (int i = 0; i < 4; ++i) {
        // Placed below its wheel, at the height of the car's origin.
        car.smoke[i] = &emitter(scene, root, std::string("Smoke") + names[i], {at[i].x, 0, at[i].z});
        cp.SkidingSmoker.emplace_back(*car.smoke[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cp.NormalExhaustGas.emplace_back(emitter(scene, root, "Exhaust" + std::to_string(i), {0.5f, 0.3f, -2.2f}));
        cp.HeavyExhaustGas.emplace_back(emitter(scene, root, "HeavyExhaust" + std::to_string(i), {0.5f, 0.3f, -2.2f}));
    }
    return car;
}

CarWorld::CarWorld(WorldOptions options) {
    add_systems({"physics", "input", "audio"});  // headless: the audio is silent
    engine.set_content(&content);
    dl::Scene& s = engine.scene();
    if (options.ground) dl::test::add_ground(s, 2000, 40, "Road");
    // The top of the box is at -0.49 + 0.5 = 0.01, just above the road, so a car there stands on
    // grass.
    dl::GameObject& grass = dl::test::add_box(s, "Grass", kGrassCenter + dl::Vec3{0, -0.49f, 0}, {60, 1, 60});
    grass.set_tag("Grass");
    dl::test::add_slope(s, "Slope", kSlopeFoot, 10);
    dl::test::add_box(s, "Wall", kWallCenter, {40, 4, 2});

    if (options.touch_controls) {
        dl::GameObject& features = s.create_object("Features");
        features.set_tag("Features");
        phone = &features.add_component<AndroidPhone>();
        phone->Android = true;
    }
    // Must stay ahead of build_player_car, as the order of creation decides whose step runs first.
    conditions = &s.create_object("Conditions").add_component<Conditions>();
    car = build_player_car(s, options.car_position, options.car_rotation, options.car_mass);
    conditions->car = car.physics;
    conditions->body = car.body;
    if (phone) phone->Android = true;
}

// The content is a member of this class and is destroyed before the inherited engine, so the
// engine has to let go of it here.
CarWorld::~CarWorld() { engine.set_content(nullptr); }

void CarWorld::step(int n) { frames(n, kStep); }

void CarWorld::seconds(float s) { run_seconds(s); }

void CarWorld::key(const std::string& name, bool down) { dl::test::hold_key(name, down); }

void CarWorld::tap(const std::string& name) {
    key(name, true);
    step();
    key(name, false);
}

// Speed is tested before each step, so a car already fast enough takes no step at all. The limit
// becomes a number of steps: 30 seconds at 0.02 gives 1500.
bool CarWorld::reach_mph(float mph, float max_seconds) {
    key("W", true);
    const int steps = static_cast<int>(max_seconds / kStep);
    int i = 0;
    for (; i < steps && physics().Mph < mph; ++i) step();
    key("W", false);
    return physics().Mph >= mph;
}

int CarWorld::count_objects(const std::string& name) const {
    int n = 0;
    // Objects already marked for destruction can still be in the list and are left out.
    for (const auto& o : engine.scene().objects())
        if (o->name() == name && !o->destroying()) ++n;
    return n;
}

// Searches below the car's root only, so scenery such as the wall is not found and gives null.
dl::GameObject* CarWorld::object(const std::string& name) const {
    dl::Transform* t = car.root->transform().find(name);
    return t ? &t->game_object() : nullptr;
}

// Gives null when the car has no object of that name, so a misspelt name shows up as a null
// pointer.
dl::AudioSource* CarWorld::sound(const std::string& name) const {
    dl::GameObject* go = object(name);
    return go ? go->get_component<dl::AudioSource>() : nullptr;
}

}  // namespace car_test
