/*
 * Starts one coroutine that waits out kDelay and then deactivates the component's own object.
 */
#include "flow/Kapat.h"

#include "core/GameObject.h"
#include "core/Registry.h"

void Kapat::start() { start_routine(&Kapat::Hide); }

dl::Routine Kapat::Hide() {
    co_await dl::seconds(kDelay);
    game_object().set_active(false);
}

DL_COMPONENT(Kapat) { t.routine("Hide", &Kapat::Hide); }
