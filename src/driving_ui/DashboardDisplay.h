#pragma once
// The in-level dashboard on the "Features" object: gear and speed as texts and needles, the nitro
// gauge that lends the car a higher top speed and torque while it burns, the level's cameras (an
// action camera jumping between fixed viewpoints and a rig whose views change at random), the
// turbo, indicator, headlight and reset buttons, drift scoring paid out as money, and slow motion.
//
// Frame step: drift scoring, cameras, nitro, gauges. While nitro is off the dashboard writes the
// car's own top speed and torque back every frame, so it owns those two values during a level.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "driving_ui/AndroidPhone.h"
#include "driving_ui/NumberText.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "vehicle/CarPhysics.h"

#define DASHBOARD_DISPLAY_FIELDS(FIELD)                      \
    FIELD(dl::Ref<dl::GameObject>, Playing)                  \
    FIELD(dl::Ref<CarPhysics>, Player)                       \
    FIELD(dl::Ref<AndroidPhone>, Android)                    \
    FIELD(bool, Yavaslasinmi, false)                         \
    FIELD(bool, Degisting, false)                            \
    FIELD(bool, RandomationDegisting, false)                 \
    FIELD(int, Cameraying, 0)                                \
    FIELD(int, ActioningCount, 0)                            \
    FIELD(int, RandomationCount, 0)                          \
    FIELD(float, MaxSpeed, 50)                               \
    FIELD(float, EngineTorque, 500)                          \
    FIELD(float, MaxSpeedPlayer, 0)                          \
    FIELD(float, EngineTorquePlayer, 0)                      \
    FIELD(float, Resulting, 0)                               \
    FIELD(float, Kaymaying, 0)                               \
    FIELD(float, Moneying, 0)                                \
    FIELD(float, Timering, 0)                                \
    FIELD(float, Dollaring, 0)                               \
    FIELD(float, ResetTime, 0)                               \
    FIELD(float, TimeingRandomation, 0)                      \
    FIELD(std::vector<dl::Ref<dl::Text>>, TextingMeter)      \
    FIELD(dl::Ref<dl::UiRect>, RPMNeedle)                    \
    FIELD(dl::Ref<dl::UiRect>, KMHNeedle)                    \
    FIELD(dl::Ref<dl::Image>, Shifter)                       \
    FIELD(dl::Ref<dl::GameObject>, NitroImage)               \
    FIELD(std::vector<dl::Ref<dl::Text>>, TextingDrift)      \
    FIELD(dl::Ref<dl::GameObject>, Panelling)                \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Kameralar)   \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Randomation) \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Actioning)   \
    FIELD(dl::Ref<dl::Text>, TextingKamera)                  \
    FIELD(dl::Ref<dl::Dropdown>, WheelsPhysics)

class DashboardDisplay final : public dl::Behaviour {
public:
    // All registered; the driver character reads Cameraying.
    DL_FIELDS(DASHBOARD_DISPLAY_FIELDS)

    // Buttons.
    void TurboPlus();
    void TurboMinus();
    void TurboAutomatic();
    void Indicatoring(int Count);
    void ResetCaring();
    void FarlarYaniyorMu();
    void ChangeKameraing();
    void Yavasliyormu();
    void DursunmuZaman(bool Zamazingo);

    void start() override;
    void update() override;

private:
    // The boosts as the scene set them, before the car's own values were added.
    float MaxSpeedBoost = 0;
    float EngineTorqueBoost = 0;
    // The balance exactly as last read: a float holds whole numbers exactly only up to 2^24.
    int CashingRead = 0;
    // The texts' last numbers and what they read as.
    NumberText ResultingText, MoneyingText, KaymayingText, GearText, SpeedText;

    void FindCar();
    void SetUpCar(CarPhysics& car);
    void ReadBalance();

    // The frame step's parts, in order (DashboardDisplayDrift.cpp, DashboardDisplayCameras.cpp).
    void Drifting(float dt);
    void Cameras(float dt);
    void Nitroing(float dt);
    void Gauges();

    void BankDrift();
    float RearRightSlip() const;
    void ActionCamera(dl::GameObject& camera);
    void RandomViews(float dt);
};

// The drift rules that do not need a scene.
namespace drift_scoring {

inline constexpr float kSlideSlip = 0.25f;      // |sideways slip| above this is a slide
inline constexpr float kPointsPerSecond = 300;
inline constexpr float kCountdown = 5;          // set by every sliding frame
inline constexpr float kCountdownRate = 2;      // per second once the slide ends

bool slides(float sideways_slip);
// The rating of a drift in progress; nullptr on a band's bound (the text is left as it was).
const char* rating(float points);
// The balance after banking `points` onto `balance`: the whole points' quarter, dropping the
// remainder, held within the saved integer's range.
int payout(long long balance, float points);

}  // namespace drift_scoring
