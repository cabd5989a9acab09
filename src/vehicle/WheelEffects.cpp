/*
 * On each physics step the skid test is compared with leavingSkidTrail, so a trail is started or
 * let go once per change rather than once per step. A running trail is a child of this object and
 * moves with it; a finished one passes to the shared parent and is scheduled for removal. The test
 * also stores the ground contact in wheelHitInfo, which places a new trail, so it has to run
 * before StartTrail.
 */
#include "vehicle/WheelEffects.h"

#include <cmath>
#include <exception>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "vehicle/CarPhysics.h"

namespace {

constexpr float kSlideSlip = 0.13f;    // sideways slip beyond which the wheel slides
constexpr float kBrakingMph = 5;       // braking marks the road only above this speed
constexpr float kTrailLifetime = 10;   // seconds a detached trail stays
constexpr float kTrailLift = 0.04f;    // the trail rides this far above the wheel's bottom

}  // namespace

dl::Ref<dl::Transform> WheelEffects::skidTrailsDetachedParent;

void WheelEffects::start() { FindParts(); }

// Every part is looked up again for as long as it is missing.
void WheelEffects::FindParts() {
    if (!wheelCollider) wheelCollider = get_component<dl::PhysicsWheel>();
    if (!skidTrailsDetachedParent) {
        const std::string name(ObjectNames::SkidTrailsDetached);
        skidTrailsDetachedParent = &dl::active_scene().create_object(name).transform();
    }
    if (!Playing) {
        if (dl::GameObject* player = dl::find_with_tag(Tags::Player)) Playing = player->get_component<CarPhysics>();
    }
}

void WheelEffects::fixed_update() {
    FindParts();
    const bool skidding = Skidding();
    if (skidding && !leavingSkidTrail) StartTrail();
    else if (!skidding && leavingSkidTrail) LeaveTrail();
}

bool WheelEffects::Skidding() {
    // A wheel without ground contact is never skidding, so leaving the ground ends its trail. A
    // true result also guarantees that wheelCollider is set, which StartTrail relies on when it
    // reads the radius.
    if (!wheelCollider || !wheelCollider->get_ground_hit(wheelHitInfo)) return false;
    if (std::fabs(wheelHitInfo.sideways_slip) > kSlideSlip) return true;
    if (!Playing) return false;
    return (Playing->Brake && Playing->Mph > kBrakingMph) || (Playing->Handbrake && Playing->Mph > kBrakingMph);
}

void WheelEffects::StartTrail() {
    const dl::Vec3 wheel = transform().position();
    const dl::Vec3 at{wheel.x, wheelHitInfo.point.y, wheel.z};
    skidTrail.reset();
    // Made in place rather than through Engine::instantiate, which would replace the template's
    // own rotation.
    if (dl::ContentSource* content = dl::engine().content()) {
        try {
            dl::Scene::Batch batch(dl::active_scene());
            dl::GameObject& trail = content->instantiate(dl::active_scene(), skidTrailPrefab, nullptr);
            trail.transform().set_position(at);
            skidTrail = &trail.transform();
        } catch (const std::exception& e) {
            dl::log_once(describe() + ".skidTrailPrefab", describe() + ".skidTrailPrefab: " + e.what());
        }
    } else {
        dl::log_once(describe() + ".skidTrailPrefab", describe() + ".skidTrailPrefab: no content is loaded");
    }
    if (skidTrail) {
        skidTrail->set_parent(&transform(), true);
        // Replaces the world position given at creation with one fixed to the wheel: a radius of
        // 0.34 puts the trail 0.30 below this object's origin.
        skidTrail->set_local_position({0, -(wheelCollider->radius - kTrailLift), 0});
    }
    // Set even when no trail could be made, so a failed creation is not tried again until the next
    // skid.
    leavingSkidTrail = true;
}

void WheelEffects::LeaveTrail() {
    if (skidTrail) {
        skidTrail->set_parent(skidTrailsDetachedParent.get(), true);
        dl::engine().destroy(skidTrail->game_object(), kTrailLifetime);
    }
    skidTrail.reset();
    leavingSkidTrail = false;
}

DL_COMPONENT(WheelEffects) {
    DL_REGISTER_FIELDS(WHEEL_EFFECTS_FIELDS);
    // The value is static, so setting it through one wheel changes it for all of them.
    t.property<dl::Ref<dl::Transform>>(
        "skidTrailsDetachedParent", [](const WheelEffects&) { return WheelEffects::skidTrailsDetachedParent; },
        [](WheelEffects&, dl::Ref<dl::Transform> parent) { WheelEffects::skidTrailsDetachedParent = parent; });
}
