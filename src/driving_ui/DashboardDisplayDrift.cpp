// The dashboard's drift step: points while the rear right wheel slides, banked and paid out as
// money once the slide has been over for 2.5 s, the rating on a pulsing panel; and slow motion.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "data/SavedKeys.h"
#include "driving_ui/DashboardDisplay.h"
#include "math/Math.h"

namespace drift_scoring {

bool slides(float sideways_slip) { return std::fabs(sideways_slip) > kSlideSlip; }

const char* rating(float points) {
    struct Band {
        float above, below;
        const char* text;
    };
    // Bounds are exclusive on both sides: a drift standing exactly on one keeps its old text.
    static constexpr Band kBands[] = {
        {0, 1000, "Normal Drift!"},       {1000, 10000, "Good Drift!"},     {10000, 20000, "Great Drift!"},
        {20000, 30000, "Super Drift!"},   {30000, 40000, "Amazing Drift!"}, {40000, 50000, "Insane Drift!"},
        {50000, std::numeric_limits<float>::infinity(), "Drift King!"},
    };
    for (const Band& b : kBands)
        if (points > b.above && points < b.below) return b.text;
    return nullptr;
}

int payout(long long balance, float points) {
    const double whole = std::isfinite(points) ? std::trunc(static_cast<double>(points)) : 0.0;
    const long long quarter = static_cast<long long>(std::clamp(whole, -4e18, 4e18)) / 4;
    const long long total = balance + quarter;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

}  // namespace drift_scoring

namespace {

void SetText(std::vector<dl::Ref<dl::Text>>& texts, int index, const std::string& s, const DashboardDisplay& who) {
    if (auto* slot = dl::checked_at(texts, index, who, "TextingDrift"))
        if (dl::Text* t = slot->get(); t && t->text != s) t->text = s;
}

// The whole part of a float balance, kept within what a long long holds.
long long WholePart(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::trunc(std::clamp(static_cast<double>(v), -4e18, 4e18)));
}

}  // namespace

void DashboardDisplay::Drifting(float dt) {
    using namespace drift_scoring;
    // The texts show what the previous frame left.
    SetText(TextingDrift, 0, ResultingText.Format(Resulting, "0,000"), *this);
    SetText(TextingDrift, 1, MoneyingText.Format(Moneying, "$0,000"), *this);
    SetText(TextingDrift, 2, KaymayingText.Format(Kaymaying, "0,000"), *this);

    // One full pulse per second.
    if (dl::GameObject* panel = Panelling.get()) {
        const float p = dl::ping_pong(2 * static_cast<float>(dl::time().time()), 1);
        const float s = dl::smooth_step(1, 1.1f, p);
        panel->transform().set_local_scale({s, s, s});
    }

    const float slip = RearRightSlip();
    if (CarPhysics* car = Player.get(); car && WheelsPhysics) car->WheelsPhysics = WheelsPhysics->value;

    if (slides(slip)) {
        Kaymaying += kPointsPerSecond * dt;
        Timering = kCountdown;
    } else {
        Timering -= kCountdownRate * dt;
        if (Timering <= 0 && Kaymaying > 0) BankDrift();
    }

    if (Kaymaying > 0) {
        if (dl::GameObject* panel = Panelling.get()) panel->set_active(true);
        if (const char* text = rating(Kaymaying)) SetText(TextingDrift, 3, text, *this);
    } else if (dl::GameObject* panel = Panelling.get()) {
        panel->set_active(false);
    }
}

float DashboardDisplay::RearRightSlip() const {
    // No car, no wheel or a wheel in the air: no slide.
    CarPhysics* car = Player.get();
    if (!car) return 0;
    auto* slot = dl::checked_at(car->WheelsColliders, 3, *this, "Player.WheelsColliders");
    const dl::PhysicsWheel* wheel = slot ? slot->get() : nullptr;
    dl::WheelHit hit;
    return wheel && wheel->get_ground_hit(hit) ? hit.sideways_slip : 0;
}

void DashboardDisplay::BankDrift() {
    Resulting += Kaymaying;
    Moneying += Kaymaying * 0.25f;
    // Onto the balance as last read, not a fresh read. The exact integer stands in for the float
    // while nothing has changed Dollaring since, so large balances lose no dollars.
    const long long balance = Dollaring == static_cast<float>(CashingRead) ? CashingRead : WholePart(Dollaring);
    SavedKeys::write(SavedKeys::Cashing, drift_scoring::payout(balance, Kaymaying));
    ReadBalance();
    Kaymaying = 0;
    Timering = drift_scoring::kCountdown;
}

void DashboardDisplay::Yavasliyormu() {
    Yavaslasinmi = !Yavaslasinmi;
    dl::set_time_scale(Yavaslasinmi ? 0.5f : 1.0f);
}

void DashboardDisplay::DursunmuZaman(bool Zamazingo) { dl::set_time_scale(Zamazingo ? 0.5f : 1.0f); }
