/*
 * Binds the dashboard to the player car, runs its frame step and handles the car buttons. Finding
 * a car records its own top speed and torque, derives the boosted pair and places the cameras that
 * depend on the car. The turbo buttons only change the car's Nitro flag; the next update acts on
 * it, moving the gauge and choosing which pair the car gets. The drift and camera steps run first
 * and share the same car reference, while the gauges come last and show the car's current state.
 */
#include "driving_ui/DashboardDisplay.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "data/SavedKeys.h"
#include "math/Math.h"

namespace {

// A full gauge burns for 10 s and refills from empty in 12 s.
constexpr float kNitroBurnSeconds = 10;
constexpr float kNitroRefillSeconds = 12;
// The car reset may be used once per second.
constexpr float kResetInterval = 1;
constexpr dl::Vec3 kResetLift{2, 3, 2};

void SetText(const dl::Ref<dl::Text>& label, const std::string& s) {
    // An unchanged string keeps the text's cached layout.
    if (dl::Text* t = label.get(); t && t->text != s) t->text = s;
}

}  // namespace

void DashboardDisplay::start() {
    Android = get_component<AndroidPhone>();
    ReadBalance();
    // The boosts must be saved before FindCar, because SetUpCar overwrites MaxSpeed and
    // EngineTorque with boost plus car value.
    MaxSpeedBoost = MaxSpeed;
    EngineTorqueBoost = EngineTorque;
    FindCar();
}

void DashboardDisplay::ReadBalance() {
    CashingRead = SavedKeys::read(SavedKeys::Cashing);
    // BankDrift compares this float with CashingRead to tell whether the balance was changed since
    // the read, so both must be set together.
    Dollaring = static_cast<float>(CashingRead);
}

void DashboardDisplay::FindCar() {
    Playing = dl::find_with_tag(Tags::Player);
    Player = Playing ? Playing->get_component<CarPhysics>() : nullptr;
    if (CarPhysics* car = Player.get()) SetUpCar(*car);
}

// The car must still carry its own values here, since they become the base that is restored when
// nitro ends. The sums start from the saved boosts, so a second call does not pile up: with a
// boost of 50, a car of 120 gives 170 and a later car of 100 gives 150.
void DashboardDisplay::SetUpCar(CarPhysics& car) {
    EngineTorquePlayer = car.EngineTorque;
    MaxSpeedPlayer = car.MaxSpeed;
    MaxSpeed = MaxSpeedBoost + car.MaxSpeed;
    EngineTorque = EngineTorqueBoost + car.EngineTorque;

    dl::Transform& body = car.transform();
    // The interior camera rides inside the car where its marker is.
    if (dl::GameObject* interior = dl::find_with_tag(Tags::Interior)) {
        // The first test covers a missing slot, the second a slot with nothing assigned.
        if (auto* cam = dl::checked_at(Kameralar, 3, *this, "Kameralar"); cam && *cam) {
            (*cam)->transform().set_parent(interior->transform().parent());
            (*cam)->transform().set_position(interior->transform().position());
        }
    }
    if (auto* rig = dl::checked_at(Kameralar, 5, *this, "Kameralar"); rig && *rig) {
        (*rig)->transform().set_parent(&body);
        (*rig)->transform().set_position({0, -0.1f, 0});
    }
    if (auto* rider = dl::checked_at(Actioning, 10, *this, "Actioning"); rider && *rider) {
        dl::Transform& t = (*rider)->transform();
        t.set_parent(&body);
        // Only the height is replaced; x and z stay as they were.
        dl::Vec3 p = t.position();
        p.y = 1;
        t.set_position(p);
    }
    auto* action = dl::checked_at(Kameralar, 4, *this, "Kameralar");
    auto* base = dl::checked_at(Actioning, 0, *this, "Actioning");
    // The action camera starts 5 units above the first viewpoint.
    if (action && *action && base && *base)
        (*action)->transform().set_position((*base)->transform().position() + dl::Vec3{0, 5, 0});
}

void DashboardDisplay::update() {
    // Retried each frame while there is no car, so one that appears after start still gets its
    // full set-up.
    if (!Player) FindCar();
    if (!Android) Android = get_component<AndroidPhone>();
    const float dt = dl::time().delta();
    Drifting(dt);
    Cameras(dt);
    Nitroing(dt);
    Gauges();
}

void DashboardDisplay::Nitroing(float dt) {
    CarPhysics* car = Player.get();
    if (!car) return;
    dl::Image* gauge = Shifter.get();
    dl::Image* flame = nullptr;
    if (dl::GameObject* holder = NitroImage.get()) {
        flame = holder->get_component<dl::Image>();
        if (!flame) flame = holder->get_component_in_children<dl::Image>(true);
    }
    // Without a gauge there is no reserve to burn.
    if (car->Nitro && gauge && gauge->fill_amount > 0) {
        // Burning forces the throttle input to its maximum, whatever value it held.
        if (AndroidPhone* phone = Android.get()) phone->Vertical = 1;
        if (flame) flame->set_enabled(true);
        // At 0.02 s a frame this takes 0.002 off, so a full gauge lasts 500 frames.
        gauge->fill_amount -= dt / kNitroBurnSeconds;
        car->MaxSpeed = MaxSpeed;
        car->EngineTorque = EngineTorque;
    } else {
        if (flame) flame->set_enabled(false);
        if (gauge) gauge->fill_amount += dt / kNitroRefillSeconds;
        car->MaxSpeed = MaxSpeedPlayer;
        car->EngineTorque = EngineTorquePlayer;
        // An emptied gauge also drops the flag, so nitro does not restart by itself as the gauge
        // refills; it has to be switched on again.
        car->Nitro = false;
    }
    // Either branch can step past an end within one frame, so the fill is brought back into 0 to
    // 1.
    if (gauge) gauge->fill_amount = dl::clamp01(gauge->fill_amount);
}

void DashboardDisplay::Gauges() {
    CarPhysics* car = Player.get();
    if (!car) return;
    if (auto* gear = dl::checked_at(TextingMeter, 0, *this, "TextingMeter"))
        SetText(*gear, GearText.Format(car->CurrentGear, "0"));
    if (auto* speed = dl::checked_at(TextingMeter, 1, *this, "TextingMeter"))
        SetText(*speed, SpeedText.Format(car->Mph, "000"));
    if (dl::UiRect* needle = KMHNeedle.get()) needle->set_rotation(-car->Kmh);
    // The needle rests at -240 degrees for pitch 0 and sweeps 290 degrees per unit of pitch: 0.5
    // gives -385.
    if (dl::UiRect* needle = RPMNeedle.get(); needle && car->Engine)
        needle->set_rotation(-290 * car->Engine->pitch - 90 - 150);
}

void DashboardDisplay::TurboPlus() {
    if (CarPhysics* car = Player.get()) car->Nitro = true;
}

void DashboardDisplay::TurboMinus() {
    if (CarPhysics* car = Player.get()) car->Nitro = false;
}

void DashboardDisplay::TurboAutomatic() {
    if (CarPhysics* car = Player.get()) car->Nitro = !car->Nitro;
}

// Stores Count + 1, leaving 0 to mean off. Count 1 stores 2, the same button again stores 0, and
// Count 2 in between switches straight to 3. Other counts are ignored.
void DashboardDisplay::Indicatoring(int Count) {
    CarPhysics* car = Player.get();
    if (!car || Count < 0 || Count > 2) return;
    const float state = static_cast<float>(Count + 1);
    car->IndicatorNexting = car->IndicatorNexting == state ? 0 : state;
}

void DashboardDisplay::ResetCaring() {
    const float now = static_cast<float>(dl::time().time());
    CarPhysics* car = Player.get();
    // ResetTime is the moment the wait ends: a reset at 12 s sets 13, so a press at 12.5 s does
    // nothing.
    if (!car || !(ResetTime < now)) return;
    dl::Transform& t = car->transform();
    if (t.euler_angles().z > 5) t.set_rotation(dl::Quat::identity());
    t.set_position(t.position() + kResetLift);
    ResetTime = now + kResetInterval;
}

void DashboardDisplay::FarlarYaniyorMu() {
    if (CarPhysics* car = Player.get()) car->HeadLing = !car->HeadLing;
}

DL_COMPONENT(DashboardDisplay) {
    DL_REGISTER_FIELDS(DASHBOARD_DISPLAY_FIELDS);
    t.op("TurboPlus", &DashboardDisplay::TurboPlus);
    t.op("TurboMinus", &DashboardDisplay::TurboMinus);
    t.op("TurboAutomatic", &DashboardDisplay::TurboAutomatic);
    t.op("Indicatoring", &DashboardDisplay::Indicatoring);
    t.op("ResetCaring", &DashboardDisplay::ResetCaring);
    t.op("FarlarYaniyorMu", &DashboardDisplay::FarlarYaniyorMu);
    // The last three handlers are defined beside the camera and drift steps.
    t.op("ChangeKameraing", &DashboardDisplay::ChangeKameraing);
    t.op("Yavasliyormu", &DashboardDisplay::Yavasliyormu);
    t.op("DursunmuZaman", &DashboardDisplay::DursunmuZaman);
}
