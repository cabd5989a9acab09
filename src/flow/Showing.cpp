/*
 * Each frame step settles which instance survives, refreshes the network and scene state, then
 * takes the path for the scene: banners alone in the garage, banners and countdown on a map.
 * Second drives the countdown through driving, warning and fuel pause, and ClosePanelling undoes
 * what the pause set. Banners are switched only through the reklamDurumu flags, which the banner
 * components read in their own steps.
 */
#include "flow/Showing.h"

#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "driving_ui/AndroidPhone.h"
#include "flow/Banners.h"
#include "flow/Interstitial.h"
#include "math/Math.h"
#include "services/NetworkStatus.h"

dl::Ref<Showing> Showing::NotDeleted;

namespace {

bool Shown(const dl::Ref<dl::GameObject>& object) { return object && object->active_in_hierarchy(); }

// Looks a reference up again only while it is empty or its object is gone.
void Find(dl::Ref<dl::GameObject>& into, std::string_view tag) {
    if (!into) into = dl::Ref<dl::GameObject>(dl::find_with_tag(tag));
}

template <class T>
void FindOn(dl::Ref<T>& into, std::string_view tag) {
    if (into) return;
    if (dl::GameObject* go = dl::find_with_tag(tag)) into = dl::Ref<T>(go->get_component<T>());
}

void SetShown(const dl::Ref<dl::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

}  // namespace

void Showing::awake() { GarageLookups(); }

void Showing::update() {
    if (!KeepOne()) return;
    Internet = dl::network().online();
    // Also true on the very first step, as LastScene starts null.
    Arrived = &dl::active_scene() != LastScene;
    LastScene = &dl::active_scene();
    const std::string& scene = dl::active_scene().name();
    if (scene == SceneNames::Garage) {
        GarageLookups();
        GarageBanners();
    } else if (scene != SceneNames::Start) {
        MapLookups();
        MapBanners();
        FuelCountdown();
        return;
    }
    // Reached in the garage and the start scene, where no countdown runs to put the fuel panel
    // away.
    HideFuel();
}

// The first instance to take a frame step claims the place. False means this object is being
// destroyed, so update must stop there.
bool Showing::KeepOne() {
    // One left over from another engine (tests run several) counts as none.
    if (NotDeleted && &NotDeleted->game_object().scene().engine() != &dl::engine()) NotDeleted = {};
    if (!NotDeleted) {
        NotDeleted = dl::Ref<Showing>(this);
        dl::engine().keep_across_loads(game_object());
        return true;
    }
    if (NotDeleted.get() == this) return true;
    dl::destroy(game_object());
    return false;
}

void Showing::GarageLookups() {
    // awake calls this too, in whatever scene is active then, hence the checks on the name.
    if (dl::active_scene().name() == SceneNames::Bos) return;
    Find(Loading, Tags::Loading);
    if (dl::active_scene().name() == SceneNames::Garage) Find(Levels, Tags::Levels);
}

void Showing::MapLookups() {
    if (dl::active_scene().name() != SceneNames::Bos) Find(Loading, Tags::Loading);
    Find(Paused, Tags::Paused);
    Find(DrivingPanel, Tags::Canvas);
    FindOn(Fueling, Tags::Fueling);
    Find(Missions, Tags::MissionManager);
    FindOn(Features, Tags::Features);
}

// SetBanners writes both flags together, so the top one stands for the pair.
bool Showing::BannersOn() const {
    const auto* top = get_component<BannerTop>();
    return top && top->reklamDurumu;
}

void Showing::SetBanners(bool on) {
    if (auto* top = get_component<BannerTop>()) top->reklamDurumu = on;
    if (auto* bottom = get_component<BannerBottom>()) bottom->reklamDurumu = on;
}

void Showing::GarageBanners() {
    if (!Internet || !Levels) return;
    const bool wanted = Shown(Levels) && dl::active_scene().name() == SceneNames::Garage;
    if (BannersOn() != wanted) SetBanners(wanted);
}

void Showing::MapBanners() {
    if (!Internet) return;
    const bool loading = Shown(Loading) || Arrived;
    const bool paused = Shown(Paused);
    if (loading == paused && Shown(Advertisement)) return;  // the fuel pause keeps its banners
    // Banners show when exactly one holds: the pause menu alone or a load alone turns them on,
    // plain driving or both at once turns them off.
    const bool wanted = loading != paused;
    if (BannersOn() != wanted) SetBanners(wanted);
}

void Showing::HideFuel() {
    if (FuelingOver) FuelingOver->set_enabled(false);
    SetShown(Advertisement, false);
}

int Showing::RestartValue() { return dl::engine().random().range(Min, Max); }

void Showing::FuelCountdown() {
    if (!Internet) {
        HideFuel();
        return;
    }
    if (Shown(Paused)) {
        if (FuelingOver) FuelingOver->set_enabled(false);
    } else {
        const float dt = dl::time().frame_delta;
        // While the close button shows, the refilled count waits for ClosePanelling to hide it.
        if (!Shown(Exit) && Second > kWarningSeconds) {
            Second -= dt;
            // Saniye trails Second by five: a Second of 8 puts 3 on the warning line, which comes
            // on once Second is below 10.
            Saniye = Second - kWarningSeconds;
        }
        if (Saniye > 0 && Saniye < kWarningSeconds && FuelingOver) {
            FuelingOver->set_enabled(true);
            FuelingOver->text = "Fuel is running out, please wait. " + dl::format_number(Saniye, "0");
        }
        // Working copy of the count, reloaded after each change so the refuel check and the gauge
        // see this frame's value.
        float a = Second;
        bool refuelling = false;
        if (a > 1 && a <= kWarningSeconds) {
            refuelling = true;
            // The fall from 5 to 1 at 0.3 a real second takes about 13 real seconds.
            Second -= kPauseRate * dt;
            // Written again on each frame of this phase, so a change made elsewhere to the panels,
            // time scale or audio does not last.
            SetShown(Missions, false);
            dl::set_time_scale(kPauseTimeScale);
            SetShown(DrivingPanel, false);
            dl::audio().set_paused(true);
            SetShown(Advertisement, true);
            if (Loadings) Loadings->text = "Getting Fuel, please wait. " + dl::format_number(Second, "%000");
            SetBanners(true);
            a = Second;
        }
        // A long frame (the first of the pause still runs at full speed) can take the count past
        // 0 in one step; it is refuelled all the same rather than left paused for good.
        if ((a > 0 || refuelling) && a <= 1) {
            SetBanners(false);
            // This does not wait for the ad: its routine shows it once loaded, while the close
            // button appears at once.
            if (auto* ad = get_component<Interstitial>()) ad->InterstitialShowAds();
            SetShown(Exit, true);
            // The count is refilled here, but time scale, audio and driving panel stay as the
            // pause set them until ClosePanelling runs.
            Second = static_cast<float>(RestartValue());
            if (Loadings) Loadings->text = "Fuel was taken!";
            a = Second;
        }
        // A count of 25 gives 0.5, half a gauge.
        if (Fueling) Fueling->fill_amount = a * kGaugePerSecond;
    }
    // Drawn anew on each frame the loading screen shows, so a map's count starts falling only once
    // the screen is gone.
    if (Shown(Loading) || Arrived) {
        if (FuelingOver) FuelingOver->set_enabled(false);
        Second = static_cast<float>(RestartValue());
    }
}

void Showing::InterstitialShowadsGarage() {
    if (auto* ad = get_component<Interstitial>()) ad->InterstitialShowAds();
}

void Showing::ClosePanelling() {
    dl::set_time_scale(1);
    // Full only until the countdown next writes the gauge from Second.
    if (Fueling) Fueling->fill_amount = 1;
    if (FuelingOver) FuelingOver->set_enabled(false);
    SetShown(Exit, false);
    dl::audio().set_paused(false);
    SetShown(DrivingPanel, true);
    SetShown(Advertisement, false);
    SetShown(Missions, true);
    // A control held when the pause hid the driving panel may miss its release, so the flags are
    // cleared to keep it from staying pressed.
    if (Features) {
        Features->Left = false;
        Features->Back = false;
        Features->Right = false;
        Features->Brake = false;
        Features->HandBrake = false;
        Features->Gas = false;
    }
}

DL_COMPONENT(Showing) {
    DL_REGISTER_FIELDS(SHOWING_FIELDS);
    t.op("InterstitialShowadsGarage", &Showing::InterstitialShowadsGarage);
    t.op("ClosePanelling", &Showing::ClosePanelling);
    t.property<float>("Saniye", [](const Showing& s) { return s.saniye(); }, nullptr);
    // Whether the low-fuel warning line shows, for scripted checks.
    t.property<bool>("Warning", [](const Showing& s) { return s.FuelingOver && s.FuelingOver->enabled(); }, nullptr);
}
