/*
 * Entries are filtered by object name and by whether a mission runs, and the outcome is written
 * straight into the shared mission manager; a finish also writes saved progress.
 */
#include "world/CollisionDetection.h"

#include "core/Checked.h"
#include "core/GameObject.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "physics/Collider.h"
#include "prefs/PreferenceStore.h"

namespace {

// Saved progress only rises here.
void raise(const std::string& key, int value) {
    // A saved 3 stays 3 when offered 2 or 3 and becomes 4 when offered 4; an empty key is skipped.
    if (!key.empty() && dl::prefs().get_int(key) < value) dl::prefs().set_int(key, value);
}

}  // namespace

void CollisionDetection::on_trigger_enter(dl::Collider& Other) {
    // The name decides, spelled exactly: only the car's detector sets a checkpoint off.
    if (Other.game_object().name() != ObjectNames::Uper) return;
    if (!Manager) {
        dl::log_once(describe() + ".Manager", describe() + ".Manager: no mission manager; the checkpoint does nothing");
        return;
    }
    MissionManager& m = *Manager;
    if (!m.Gorevde) return;
    m.Nokta = Puan;
    m.Zaman += MissionManager::CheckpointBonus;
    play(0);
    // Ordinary checkpoints end here, so a finish has already received the time bonus and the
    // checkpoint sound.
    if (!GorevBitti) return;
    raise(m.Kilit, Deger);
    if (!Seviye.empty()) raise(Seviye, SeviyeDeger);
    play(1);
    m.GorevBitti = true;
}

void CollisionDetection::play(std::size_t sound) {
    if (auto* source = dl::checked_at(Audio, static_cast<long long>(sound), *this, "Audio"); source && *source)
        (*source)->play();
}

DL_COMPONENT(CollisionDetection) { DL_REGISTER_FIELDS(COLLISION_DETECTION_FIELDS); }
