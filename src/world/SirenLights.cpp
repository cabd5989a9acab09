#include "world/SirenLights.h"

#include <cmath>

#include "core/Registry.h"
#include "core/Time.h"

void SirenLights::update() {
    // Game time, so the lamps freeze with the game in the fuel pause.
    const bool blue = Period <= 0 || std::fmod(dl::time().time(), static_cast<double>(Period)) < Period * 0.5;
    if (Blue) Blue->set_active(blue);
    if (Red) Red->set_active(!blue);
}

DL_COMPONENT(SirenLights) { DL_REGISTER_FIELDS(SIREN_LIGHTS_FIELDS); }
