#pragma once
// A traffic car: drives its loop of waypoints by moving itself straight at them, turning smoothly
// toward each, and stands still while its forward ray meets anything but a mission object. The
// physics only keeps the body on the ground and takes the knocks.
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/RigidBody.h"

#define ARTIFICIAL_FIELDS(FIELD)                                                          \
    FIELD(std::vector<dl::Ref<dl::Transform>>, TekerTransformlari) /* wheel models */     \
    FIELD(dl::Ref<dl::Transform>, MerkezNoktasi) /* centre-of-mass marker */              \
    FIELD(dl::Ref<dl::GameObject>, FrenLambalari) /* lit brake lamps */                   \
    FIELD(dl::Ref<dl::AudioSource>, MotorSesi)                                            \
    FIELD(float, TekerHizi, 5) /* share per second the heading closes in on the target */ \
    FIELD(float, MotorGucu, 10) /* speed now, units/s; the scene value is the cruise */   \
    FIELD(bool, HareketEdiyorMu, true)                                                    \
    FIELD(std::vector<dl::Ref<dl::Transform>>, Noktalar) /* the loop, in driving order */ \
    FIELD(int, BulunduguNokta, 0)

class Artificial final : public dl::Behaviour {
public:
    DL_FIELDS(ARTIFICIAL_FIELDS)

    void start() override;
    void update() override;

    // The cruising speed the car took from the scene.
    float CruisingSpeed() const { return _MotorGucu; }

    static constexpr const char* kGorevLine = "Araba Hareket Ediyor.";

private:
    float Teker = 0;
    float Uzaklik = 0.5f;
    float _MotorGucu = 0;
    float OkUzunlugu = 5;
    dl::Ref<dl::RigidBody> CarBody;

    void MovingSettings();
    void AudioSettings();
    void LightSettings();
    void WheelSettings();
    void ControlSettings();
};
