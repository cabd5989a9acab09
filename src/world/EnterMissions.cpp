/*
 * Switches the panel on when the collider entering the trigger belongs to an object with exactly
 * the expected name.
 */
#include "world/EnterMissions.h"

#include "core/Registry.h"
#include "data/ContractNames.h"
#include "physics/Collider.h"

void EnterMissions::on_trigger_enter(dl::Collider& Other) {
    if (Other.game_object().name() != ObjectNames::Uper) return;
    if (Paneling) Paneling->set_active(true);
}

DL_COMPONENT(EnterMissions) { DL_REGISTER_FIELDS(ENTER_MISSIONS_FIELDS); }
