/*
 * Each frame a forward ray decides HareketEdiyorMu, and the sound, lamps, wheels and speed steps
 * then read it, so MovingSettings has to run first. MotorGucu is the live speed, moving between
 * zero and the cruise value held in _MotorGucu, and the car is placed along the line to its
 * current waypoint by that speed.
 */
#include "world/Artificial.h"

#include "core/Checked.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "physics/Collider.h"
#include "physics/Raycast.h"

namespace {

constexpr float kWheelDegreesPerSecond = 900;
constexpr float kSpeedUp = 5;      // units/s², once the way is clear
constexpr float kSlowDown = 150;   // units/s², once something is ahead

}  // namespace

void Artificial::start() {
    // The engine sound is never heard; its pitch still follows the car below.
    if (MotorSesi) {
        if (auto* first = MotorSesi->game_object().get_component<dl::AudioSource>()) first->set_enabled(false);
    }
    // MotorGucu changes while driving, so its starting value is kept as the ceiling. This comes
    // before the early return below, so a car without a body keeps its cruising speed too.
    _MotorGucu = MotorGucu;
    CarBody = get_component<dl::RigidBody>();
    if (!CarBody) {
        dl::log_once(describe() + "#CarBody", describe() + ": the traffic car has no RigidBody; it drives without one");
        return;
    }
    CarBody->max_angular_velocity = 5;
    if (MerkezNoktasi) CarBody->set_center_of_mass(dl::scale(MerkezNoktasi->local_position(), transform().local_scale()));
}

void Artificial::update() {
    MovingSettings();
    AudioSettings();
    LightSettings();
    WheelSettings();
    ControlSettings();
}

void Artificial::MovingSettings() {
    Teker = dl::time().delta() * kWheelDegreesPerSecond;
    const dl::Transform& t = transform();
    dl::RaycastHit hit;
    if (!dl::raycast(game_object().scene(), t.position(), t.forward(), OkUzunlugu, hit, CarBody.get())) {
        HareketEdiyorMu = true;
    } else if (hit.collider && hit.collider->game_object().compare_tag(Tags::Gorev)) {
        // The flag keeps its last value here: a driving car drives on, and a stopped one stays
        // stopped until the ray is clear.
        dl::log_debug(kGorevLine);
    } else {
        HareketEdiyorMu = false;
    }
}

void Artificial::AudioSettings() {
    if (MotorSesi) MotorSesi->pitch = HareketEdiyorMu ? 2.0f : 1.0f;
}

void Artificial::LightSettings() {
    if (FrenLambalari) FrenLambalari->set_active(!HareketEdiyorMu);
}

void Artificial::WheelSettings() {
    if (!HareketEdiyorMu) return;
    for (const auto& wheel : TekerTransformlari)
        if (wheel) wheel->rotate({-Teker, 0, 0}, dl::Space::Self);
    if (Teker > 360) Teker = 0;
}

void Artificial::ControlSettings() {
    const float dt = dl::time().delta();
    dl::Transform& t = transform();
    if (auto* point = dl::checked_at(Noktalar, BulunduguNokta, *this, "Noktalar"); point && *point) {
        // Aimed and measured in the car's own horizontal plane: a waypoint higher or lower than
        // the car never tilts it.
        const dl::Vec3 here = t.position();
        const dl::Vec3 target{(*point)->position().x, here.y, (*point)->position().z};
        const dl::Vec3 d = target - here;
        // Uzaklik is compared with a squared distance, so 0.5 counts as arrival within about 0.71
        // units.
        if (d.sqr_length() > Uzaklik) {
            const dl::Vec3 n = d.normalized();
            t.set_position(here + n * (MotorGucu * dt));
            // The clamp matters on long frames: at a TekerHizi of 5, any frame over 0.2 s would
            // otherwise ask for more than the whole turn.
            t.set_rotation(dl::slerp(t.rotation(), dl::look_rotation(n, dl::Vec3::up()), dl::clamp(TekerHizi * dt, 0.0f, 1.0f)));
        } else {
            BulunduguNokta += 1;
            if (BulunduguNokta >= static_cast<int>(Noktalar.size())) BulunduguNokta = 0;
        }
    }
    // The new speed takes effect on the next frame, as the move is already done. From 10 units/s
    // the car stops in about 0.07 s and needs 2 s to regain it.
    if (HareketEdiyorMu) {
        MotorGucu += kSpeedUp * dt;
        if (MotorGucu > _MotorGucu) MotorGucu = _MotorGucu;
    } else {
        MotorGucu -= kSlowDown * dt;
        if (MotorGucu < 0) MotorGucu = 0;
    }
}

DL_COMPONENT(Artificial) { DL_REGISTER_FIELDS(ARTIFICIAL_FIELDS); }
