/*
 * Frame updates measure the speed and run the stuck timer, and the physics step drives from them.
 * In that step Wheels sets the steering limit from the speed, then Controls sets torque and
 * brakes. Artificials runs last, so the Vertical and Horizontal it stores are used by Controls and
 * AntiRollBars on the following step. Wheel indices 0 and 1 are the front pair, 2 and 3 the rear.
 * Without a RigidBody both updates return at once.
 */
#include "world/ArtificialPolis.h"

#include <cmath>

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "data/ContractNames.h"

namespace {

constexpr float kSpeedScale = 2.6f;      // speed value per unit/s
constexpr float kStuckSpeed = 5;         // speed value below which the stuck timer runs
constexpr float kStuckTime = 5;          // seconds on the timer when it is full
constexpr float kChaseDistance = 20;     // within this of its target it turns to the player
constexpr float kFallenHeight = -100;    // below this the car has left the map
constexpr float kYawTorque = 5000;       // per degree of steer, while both rear wheels grip
constexpr float kSpinPerRpm = 6;         // degrees per second of wheel spin per rpm

}  // namespace

void ArtificialPolis::start() {
    // Wheels overwrites SteerAngel on each step, so the configured limit is kept here as the
    // low-speed end of the blend.
    _SteerAngel = SteerAngel;
    CarBody = get_component<dl::RigidBody>();
    if (CarBody) {
        CarBody->max_angular_velocity = 5;
        if (CenterOfMass) CarBody->set_center_of_mass(dl::scale(CenterOfMass->local_position(), transform().local_scale()));
    } else {
        dl::log_once(describe() + "#CarBody", describe() + ": the police car has no RigidBody; it does not drive");
    }
    FindPlayerMarker();
    // Drawn once, so this car is put back at the same offset from its target each time.
    RandomRange = dl::random().range(7.0f, 20.0f);
}

void ArtificialPolis::FindPlayerMarker() {
    if (Points.empty()) Points.resize(1);
    // When no marker is found, entry 0 keeps what it held. The resize above guarantees that the
    // entry exists.
    if (dl::GameObject* marker = dl::find_with_tag(Tags::CenterofMass)) Points[0] = dl::Ref<dl::Transform>(marker->transform());
}

void ArtificialPolis::update() {
    if (!CarBody) return;
    Mph = CarBody->velocity().length() * kSpeedScale;
    // One frame at or above the threshold refills the timer, so only unbroken slowness counts.
    // Artificials acts when it drops under 1, a little over 4 s after a full start; if no recovery
    // happens, it refills below zero and counts again.
    if (Mph < kStuckSpeed) {
        Timer -= dl::time().delta();
        if (Timer < 0) Timer = kStuckTime;
    } else {
        Timer = kStuckTime;
    }
}

void ArtificialPolis::fixed_update() {
    if (!CarBody) return;
    // The player's car may be made after this car woke (a spawner that failed and came back).
    if (Points.empty() || !Points[0]) FindPlayerMarker();
    Audio();
    Wheels();
    Controls();
    AntiRollBars();
    Artificials();
}

void ArtificialPolis::Audio() {
    if (Engine) Engine->pitch = dl::clamp(Mph / MaxSpeed, 0.0f, 1.0f);
}

void ArtificialPolis::Wheels() {
    const float dt = dl::time().delta();
    for (int j = 0; j < static_cast<int>(WheelsColliders.size()); ++j) {
        dl::PhysicsWheel* w = wheel(j);
        if (!w) continue;
        const dl::Transform& wt = w->transform();
        Center = wt.transform_point(w->center);
        const dl::Vec3 up = wt.up();
        // The physics wheel's own ray down from its centre, past the car's own colliders: its
        // step reuses the answer.
        hit = dl::RaycastHit{};
        const bool grounded = w->cast_ground_ray(hit);
        if (dl::Transform* shown = model(j))
            shown->set_position(grounded ? hit.point + up * w->radius : Center - up * w->suspension_distance);
        // Only the front models are rotated here. Both use the front-left angle, since Artificials
        // gives the two front wheels the same steer.
        if (j < 2) {
            dl::PhysicsWheel* front_left = wheel(0);
            const float steer = front_left ? front_left->steer_angle : 0;
            if (dl::Transform* shown = model(j)) shown->set_rotation(wt.rotation() * dl::quat_from_euler(Rotations, steer, 0));
        }
        Rotations += w->rpm() * kSpinPerRpm * dt;
    }
    // The limit narrows with speed: with the default fields, a speed value of 50 is halfway and
    // gives 10 degrees.
    SteerAngel = dl::lerp(_SteerAngel, HighSpeedSteerAngle, Mph / HighSpeedSteerAngleAtSpeed);
}

void ArtificialPolis::Controls() {
    dl::PhysicsWheel* rear_left = wheel(2);
    dl::PhysicsWheel* rear_right = wheel(3);
    for (dl::PhysicsWheel* w : {rear_left, rear_right})
        if (w) w->motor_torque = EngineTorque * Vertical;
    // The speed cap cuts the torque just assigned to both rear wheels; it returns on the first
    // step below MaxSpeed.
    if (rear_left && rear_left->motor_torque >= 1 && Mph >= MaxSpeed) {
        for (dl::PhysicsWheel* w : {rear_left, rear_right})
            if (w) w->motor_torque = 0;
    }
    const float brakes[4] = {BrakeTorque, BrakeTorque * 0.5f, BrakeTorque, BrakeTorque * 0.5f};
    // Moving switches between driving and holding: it releases the brakes and lowers the drag, and
    // Artificials takes the throttle from the same flag.
    for (int k = 0; k < 4; ++k)
        if (dl::PhysicsWheel* w = wheel(k)) w->brake_torque = Moving ? 0 : brakes[k];
    CarBody->drag = Moving ? 0.05f : 0.55f;
}

float ArtificialPolis::travel(dl::PhysicsWheel& w) const {
    dl::WheelHit ground;
    if (!w.get_ground_hit(ground)) return 1;
    // Measured in the wheel's own frame, 0 is fully compressed and 1 fully extended. With radius
    // 0.3, suspension 0.2 and contact at y = -0.4, the result is (0.4 - 0.3) / 0.2 = 0.5. The
    // suspension distance must not be zero.
    const float y = w.transform().inverse_transform_point(ground.point).y;
    return (-y - w.radius) / w.suspension_distance;
}

void ArtificialPolis::AntiRollBars() {
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{2, 3}}) {
        dl::PhysicsWheel* wa = wheel(a);
        dl::PhysicsWheel* wb = wheel(b);
        if (!wa || !wb) continue;
        // Travels of 0.8 and 0.3 give 0.5 x 10000 = 5000: the extended wheel's side is pushed down
        // and the compressed side up, which levels the body. A wheel in the air gets no force.
        const float force = (travel(*wa) - travel(*wb)) * AntiRoll;
        if (wa->is_grounded()) CarBody->add_force_at_position(wa->transform().up() * -force, wa->transform().position());
        if (wb->is_grounded()) CarBody->add_force_at_position(wb->transform().up() * force, wb->transform().position());
    }
    dl::PhysicsWheel* rear_left = wheel(2);
    dl::PhysicsWheel* rear_right = wheel(3);
    if (rear_left && rear_right && rear_left->is_grounded() && rear_right->is_grounded())
        CarBody->add_relative_torque({0, Horizontal * kYawTorque, 0});
}

void ArtificialPolis::Artificials() {
    dl::Transform& t = transform();
    auto* target = dl::checked_at(Points, LocationPoint, *this, "Points");
    if (!target || !*target) return;
    const dl::Vec3 r = t.inverse_transform_point((*target)->position());
    const float distance = r.length();
    // In the car's own frame x points sideways, so x over distance is the sine of the bearing. A
    // target 3 to the side and 4 ahead at a limit of 15 steers 15 x 3 / 5 = 9 degrees. A distance
    // of zero would divide by zero, hence the test.
    const float steer = distance > 0 ? SteerAngel * r.x / distance : 0;
    for (int k = 0; k < 2; ++k)
        if (dl::PhysicsWheel* w = wheel(k)) w->steer_angle = steer;
    Horizontal = steer;
    if (distance <= kChaseDistance) LocationPoint = 0;
    if (LocationPoint >= static_cast<int>(Points.size())) LocationPoint = 0;
    Vertical = Moving ? 1.0f : 0.0f;

    if ((Mph < kStuckSpeed && Timer < 1) || t.position().y < kFallenHeight) {
        // Looked up again because LocationPoint may have changed just above. With a RandomRange of
        // 10, a target at (100, 0, 50) puts the car at (90, 2, 40), upright; refilling the timer
        // prevents another stuck recovery on the next step.
        auto* now = dl::checked_at(Points, LocationPoint, *this, "Points");
        if (!now || !*now) return;
        const dl::Vec3 at = (*now)->position();
        t.set_rotation(dl::Quat::identity());
        t.set_position({at.x - RandomRange, at.y + 2, at.z - RandomRange});
        Timer = kStuckTime;
    }
}

// A missing slot and an empty reference both come back as null, so callers need a single test.
dl::PhysicsWheel* ArtificialPolis::wheel(int index) {
    auto* slot = dl::checked_at(WheelsColliders, index, *this, "WheelsColliders");
    return slot ? slot->get() : nullptr;
}

dl::Transform* ArtificialPolis::model(int index) {
    auto* slot = dl::checked_at(WheelsTransforms, index, *this, "WheelsTransforms");
    return slot ? slot->get() : nullptr;
}

DL_COMPONENT(ArtificialPolis) {
    DL_REGISTER_FIELDS(ARTIFICIAL_POLIS_FIELDS);
    t.property<float>("Mph", [](const ArtificialPolis& c) { return c.Speed(); }, nullptr);
    t.property<float>("Timer", [](const ArtificialPolis& c) { return c.StuckTimer(); }, nullptr);
}
