#include "world/Acicaksin.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"

void Acicaksin::start() { Objem = dl::find_with_tag(Tags::MissionManager); }

// A new wait every frame: the first to end toggles the manager and removes this object, which
// ends the others (those ending in the same frame toggle it too).
void Acicaksin::update() {
    if (!Objem) Objem = dl::find_with_tag(Tags::MissionManager);
    start_routine(&Acicaksin::KapatipAcicaksin);
}

dl::Routine Acicaksin::KapatipAcicaksin() {
    co_await dl::seconds(Delay);
    if (Objem) {
        Objem->set_active(false);
        Objem->set_active(true);
    } else {
        dl::log_once(describe() + ".Objem", describe() + ": no object tagged \"MissionManager\" to switch off and on");
    }
    dl::destroy(game_object());
}

DL_COMPONENT(Acicaksin) { t.routine("KapatipAcicaksin", &Acicaksin::KapatipAcicaksin); }
