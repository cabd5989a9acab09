// What the car sounds and looks like while it drives, its self-righting and its crashes.
#include <cmath>

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Random.h"
#include "core/Time.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "render/LensFlare.h"
#include "vehicle/CarPhysics.h"

namespace {

// Puts the car back on its wheels whatever its state.
constexpr auto kResetKey = dl::key_name("R");

// How one kind of ground under the rear right wheel sounds and smokes.
struct Ground {
    float sound_threshold;
    int sound;
    dl::Color smoke;
    float smoke_size;
    float smoke_threshold;
};

constexpr Ground kGrass{0.08f, 0, {0.839f, 0.671f, 0.42f, 0.639f}, 0.6f, 0.08f};
constexpr Ground kRoad{0.13f, 1, {0.651f, 0.651f, 0.651f, 0.639f}, 1, 0.3f};

void show(const dl::Ref<dl::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

void set_mute(const dl::Ref<dl::AudioSource>* source, bool mute) {
    if (source && *source) (*source)->mute = mute;
}

// Element 0 stands for the whole array when its state is tested.
void emit_all(std::vector<dl::Ref<dl::ParticleEmitter>>& list, bool on) {
    for (auto& e : list)
        if (e) e->emit = on;
}

}  // namespace

void CarPhysics::SkidMarksing(const dl::WheelHit& rear) {
    const float dt = dl::time().delta();
    // Sounds, smoke and the skid marks' switch touch no wheel: the rear right wheel's contact and
    // the wheels' grounding hold for all four passes.
    const bool grounded = all_wheels_grounded();
    for (int i = 0; i < static_cast<int>(WheelsColliders.size()); ++i) {
        const float s = std::fabs(rear.sideways_slip);
        auto* grass_sound = dl::checked_at(Skidmarksing, 0, *this, "Skidmarksing");
        auto* road_sound = dl::checked_at(Skidmarksing, 1, *this, "Skidmarksing");
        if (road_sound && *road_sound) (*road_sound)->volume = Mph * 0.6f * dt;
        auto* smoker = dl::checked_at(SkidingSmoker, i, *this, "SkidingSmoker");
        dl::ParticleEmitter* emitter = smoker ? smoker->get() : nullptr;

        if (!grounded) {
            set_mute(grass_sound, true);
            set_mute(road_sound, true);
            show(Skidmarks, false);
            if (emitter) emitter->emit = false;
            continue;
        }

        const bool on_grass = rear.collider && rear.collider->game_object().compare_tag(Tags::Grass);
        const Ground& ground = on_grass ? kGrass : kRoad;
        const dl::Ref<dl::AudioSource>* sound = on_grass ? grass_sound : road_sound;
        const dl::Ref<dl::AudioSource>* other = on_grass ? road_sound : grass_sound;
        const bool skidding = s > ground.sound_threshold || (Brake && Mph > 5) || (Handbrake && Mph > 5);
        set_mute(sound, !skidding);
        if (!skidding) show(Skidmarks, false);
        if (sound && *sound && !(*sound)->is_playing()) (*sound)->play();
        if (other && *other && (*other)->is_playing()) (*other)->stop();

        if (!emitter) continue;
        if (dl::Color* first = dl::checked_at(emitter->color_over_lifetime, 0, *this, "SkidingSmoker colours"))
            *first = ground.smoke;
        emitter->max_size = ground.smoke_size;
        emitter->emit = s > ground.smoke_threshold || (Smoke && Mph > 5);
    }
}

void CarPhysics::HeavyGasing() {
    if (auto* idle = dl::checked_at(NormalExhaustGas, 0, *this, "NormalExhaustGas"); idle && *idle) {
        const bool emitting = (*idle)->emit;
        if (Mph < 20 && !emitting) emit_all(NormalExhaustGas, true);
        else if (Mph >= 20 && emitting) emit_all(NormalExhaustGas, false);
    }
    if (auto* heavy = dl::checked_at(HeavyExhaustGas, 0, *this, "HeavyExhaustGas"); heavy && *heavy) {
        const bool emitting = (*heavy)->emit;
        const bool pulling_away = Mph < 10 && InputMotoring > 0.1f;
        if (pulling_away && !emitting) emit_all(HeavyExhaustGas, true);
        else if (!pulling_away && emitting) emit_all(HeavyExhaustGas, false);
    }
}

void CarPhysics::Lightsing() {
    show(Braking, (InputMotoring < 0.1f && Mph < 1) || Brake || Handbrake);
    show(Heading, HeadLing);
    show(Reversing, InputMotoring < 0 && PositionZ < 0);

    // States between the whole numbers change nothing but the pulse below.
    const float state = IndicatorNexting;
    if (state == 0 || state == 1 || state == 2 || state == 3) {
        const bool first = state == 1 || state == 3;
        const bool second = state == 2 || state == 3;
        for (int k = 0; k < 4; ++k)
            if (dl::GameObject* lamp = indicator(k)) lamp->set_active(k < 2 ? first : second);
        if (Indicator) {
            const bool off = state == 0;
            if (Indicator->mute != off) Indicator->mute = off;
        }
    }
    if (state > 0) {
        const float brightness = dl::ping_pong(0.8f * static_cast<float>(dl::time().time()), 0.35f);
        for (int k = 0; k < 4; ++k)
            if (dl::GameObject* lamp = indicator(k))
                if (auto* flare = lamp->get_component<dl::LensFlare>()) flare->brightness = brightness;
    }
}

void CarPhysics::ExhaustFireing() {
    if (InputMotoring > 0) ExhaustFireTimering -= 3 * dl::time().delta();
    if (ExhaustFireTimering < 0) {
        show(ExhaustFire, true);
        invoke(&CarPhysics::ExhaustFireingStop, 0.4f);
    }
}

void CarPhysics::ExhaustFireingStop() {
    show(ExhaustFire, false);
    ExhaustFireTimering = 15;
}

void CarPhysics::ResetCaring() {
    dl::Transform& t = transform();
    // True when the car was set upright (the angles must then be read again).
    auto overturned_for_long = [&](float angle) {
        if (!(angle > 60 && angle < 300)) return false;
        resetTime += dl::time().delta();
        if (resetTime <= 4) return false;
        t.set_rotation(dl::Quat::identity());
        t.set_position(t.position() + dl::Vec3{0, 3, 0});
        resetTime = 0;
        return true;
    };
    if (Mph < 5 && !CarBody->is_kinematic) {
        dl::Vec3 angles = t.euler_angles();
        if (overturned_for_long(angles.z)) angles = t.euler_angles();
        overturned_for_long(angles.x);
    }
    if (dl::input().key_down(kResetKey)) {
        t.set_rotation(dl::Quat::identity());
        t.set_position(t.position() + dl::Vec3{2, 3, 2});
    }
    RememberRoadSpot();
    CatchFall();
}

void CarPhysics::RememberRoadSpot() {
    const dl::Transform& t = transform();
    bool any = false, all_on_road = true;
    for (int k = 0; k < 4; ++k) {
        dl::PhysicsWheel* w = wheel(k);
        dl::WheelHit hit;
        const bool grounded = w && w->get_ground_hit(hit) && hit.collider;
        any = any || grounded;
        all_on_road = all_on_road && grounded && !hit.collider->game_object().compare_tag("Grass");
    }
    if (any) ground_height_ = t.position().y;
    if (!all_on_road || t.up().y < 0.9f) return;
    newer_road_spot_age_ += dl::time().delta();
    if (newer_road_spot_age_ < 1) return;
    road_spot_ = newer_road_spot_;
    newer_road_spot_ = {t.position(), t.euler_angles().y};
    newer_road_spot_age_ = 0;
}

// Below any drop a map has on purpose (a ramp's jump lands within a few metres): the car fell
// through or off the map, and nothing under it will ever stop it.
constexpr float kFallDepth = 30;

void CarPhysics::CatchFall() {
    dl::Transform& t = transform();
    if (!(t.position().y < ground_height_ - kFallDepth)) return;
    // Upright on the spot, facing the way it stood there, and at rest: a car dropped back at the
    // speed it fell would bounce off the road.
    t.set_rotation(dl::quat_from_euler(0, road_spot_.yaw, 0));
    t.set_position(road_spot_.position + dl::Vec3{0, 0.5f, 0});
    CarBody->set_velocity({});
    CarBody->set_angular_velocity({});
    ground_height_ = road_spot_.position.y;
    newer_road_spot_ = road_spot_;
    newer_road_spot_age_ = 0;
}

void CarPhysics::on_collision_enter(const dl::Collision& Other) {
    if (Other.transform == &transform() || Other.contacts.empty()) return;
    for (const dl::ContactPoint& contact : Other.contacts) {
        if (!(Other.relative_velocity.length() > 2.5f)) continue;
        const int pick = dl::random().range(0, static_cast<int>(Impacting.size()));
        if (auto* sound = dl::checked_at(Impacting, pick, *this, "Impacting"); sound && *sound) (*sound)->play();
        if (!Sparkleting.empty()) dl::engine().instantiate(Sparkleting, contact.point, dl::Quat::identity());
    }
}
