#include "world/PlayingEggs.h"

#include "data/SavedKeys.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "prefs/PreferenceStore.h"

namespace {

dl::Ref<dl::Transform> FindCar() {
    dl::GameObject* go = dl::find_with_tag(Tags::Player);
    return go ? dl::Ref<dl::Transform>(&go->transform()) : dl::Ref<dl::Transform>();
}

}  // namespace

bool PlayingEggs::Owned(long long car) const {
    if (Database.empty()) return true;
    if (car >= 0 && car < SavedKeys::FreeCars) return true;
    if (car < 0 || static_cast<unsigned long long>(car) >= Database.size()) return false;
    const std::string& key = Database[static_cast<std::size_t>(car)];
    return !key.empty() && dl::prefs().get_int(key) == SavedKeys::CarOwned;
}

int PlayingEggs::OwnedCar(int selected) {
    if (Owned(selected)) return selected;
    for (std::size_t car = 0; car < Player.size(); ++car)
        if (Owned(static_cast<long long>(car))) {
            dl::log_line(describe() + ": car " + std::to_string(selected) + " (\"" + std::string(SavedKeys::Playing.name) +
                         "\") is not owned; car " + std::to_string(car) + " is made instead");
            return static_cast<int>(car);
        }
    return selected;
}

// Runs while the level is being created, so every other component finds the car by its tag
// when it sets itself up.
void PlayingEggs::awake() {
    Playing = SavedKeys::read(SavedKeys::Playing);
    if (!Spawning) return;
    // The saved choice stays as it is: the garage shows it again next time.
    if (const dl::TemplateName* car = dl::checked_at(Player, OwnedCar(Playing), *this, "Player"))
        dl::engine().instantiate(*car, transform().position(), dl::Quat::identity());
    Spawning = false;
}

void PlayingEggs::start() { start_routine(&PlayingEggs::Poz); }

dl::Routine PlayingEggs::Poz() {
    co_await dl::seconds(0.2);
    Caring = FindCar();
    // No car yet (its template failed): keep looking rather than give up on the placement.
    while (!Caring) {
        co_await dl::next_frame();
        Caring = FindCar();
    }
    if (!Reseting) {
        dl::log_once(describe() + ".Reseting", describe() + ".Reseting: no start marker; the car stays at the spawn point");
        co_return;
    }
    // Marker position and heading only: pitch and roll of the marker never tip the car, and its
    // motion is left as it is.
    Caring->set_position(Reseting->position());
    Caring->set_euler_angles({0, Reseting->euler_angles().y, 0});
}

DL_COMPONENT(PlayingEggs) {
    DL_REGISTER_FIELDS(PLAYING_EGGS_FIELDS);
    t.routine("Poz", &PlayingEggs::Poz);
}
