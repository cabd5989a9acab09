/*
 * Both scene-changing actions meet in Leave, which stores the target name and schedules
 * ChangeLevels to hand it to the loading screen. Onetime is the latch: start arms it and Leave
 * clears it, so a call before start does nothing either.
 */
#include "flow/LoadedLevel.h"

#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "flow/Loading.h"
#include "flow/Showing.h"
#include "services/Quit.h"

namespace {

dl::Ref<dl::GameObject> FindAdmob() { return dl::Ref<dl::GameObject>(dl::find_object(ObjectNames::Admob)); }

}  // namespace

void LoadedLevel::start() {
    Onetime = true;
    Admob = FindAdmob();
}

void LoadedLevel::update() {
    // The object found in start may be a copy that Showing destroys on its first frame step; the
    // lookup then runs again.
    if (!Admob) Admob = FindAdmob();
}

void LoadedLevel::MapSelectedGameAds(const std::string& Levels) { Leave(Levels); }

void LoadedLevel::RestartGameAds() { Leave(dl::active_scene().name()); }

void LoadedLevel::Leave(std::string scene) {
    if (!Onetime) return;
    Leveling = std::move(scene);
    float delay = 0;
    Showing* director = Admob ? Admob->get_component<Showing>() : nullptr;
    if (director && director->Internet) {
        director->InterstitialShowadsGarage();
        delay = kAdDelay;
    }
    // Slow motion or the fuel pause must not stretch the wait.
    dl::set_time_scale(1);
    invoke(&LoadedLevel::ChangeLevels, delay);
    Onetime = false;
}

void LoadedLevel::ChangeLevels() {
    Loading::GameLoading(Leveling);
    // The pause may have been left on by the scene being closed.
    dl::audio().set_paused(false);
}

void LoadedLevel::ExitInGame() { dl::request_quit(); }

DL_COMPONENT(LoadedLevel) {
    t.op("MapSelectedGameAds", &LoadedLevel::MapSelectedGameAds, dl::ArgNames::Scene);
    t.op("RestartGameAds", &LoadedLevel::RestartGameAds);
    t.op("ExitInGame", &LoadedLevel::ExitInGame);
    t.op("ChangeLevels", &LoadedLevel::ChangeLevels);
}
