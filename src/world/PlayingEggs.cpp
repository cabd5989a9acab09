#include "world/PlayingEggs.h"

#include "data/SavedKeys.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"

namespace {

dl::Ref<dl::Transform> FindCar() {
    dl::GameObject* go = dl::find_with_tag(Tags::Player);
    return go ? dl::Ref<dl::Transform>(&go->transform()) : dl::Ref<dl::Transform>();
}

}  // namespace

// Runs while the level is being created, so every other component finds the car by its tag
// when it sets itself up.
void PlayingEggs::awake() {
    Playing = SavedKeys::read(SavedKeys::Playing);
    if (!Spawning) return;
    if (const dl::TemplateName* car = dl::checked_at(Player, Playing, *this, "Player"))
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
