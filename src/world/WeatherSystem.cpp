#include "world/WeatherSystem.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "data/ContractNames.h"

void WeatherSystem::start() { FindPlaying(); }

// Found before the first frame; looked up again while the car is missing (not spawned yet, or
// replaced).
void WeatherSystem::FindPlaying() {
    if (Playing) return;
    if (dl::GameObject* car = dl::find_with_tag(Tags::Player)) Playing = &car->transform();
}

void WeatherSystem::update() {
    FindPlaying();
    if (Weather == Sunny) Weathering({true, false, false, true}, {false, false}, -1, 0);
    else if (Weather == Rainy) Weathering({false, true, false, true}, {false, true}, 1, RainHeight);
    else if (Weather == Snowy) Weathering({false, false, true, true}, {true, false}, 0, SnowHeight);
    // Any other text: the scene's own states stay, nothing moves.
}

void WeatherSystem::Weathering(const bool (&audios)[4], const bool (&prefabs)[2], int effect, float height) {
    for (int i = 0; i < 4; ++i) SetActive(Audios, i, "Audios", audios[i]);
    for (int i = 0; i < 2; ++i) SetActive(Prefabs, i, "Prefabs", prefabs[i]);
    if (effect < 0 || !Playing) return;
    auto* slot = dl::checked_at(Prefabs, effect, *this, "Prefabs");
    if (!slot || !*slot) return;
    // Only the position: the effect keeps the orientation it was authored with.
    (*slot)->transform().set_position(Playing->position() + dl::Vec3{0, height, 0});
}

void WeatherSystem::SetActive(std::vector<dl::Ref<dl::GameObject>>& list, int index, const char* field, bool on) {
    auto* slot = dl::checked_at(list, index, *this, field);
    if (slot && *slot) (*slot)->set_active(on);
}

DL_COMPONENT(WeatherSystem) { DL_REGISTER_FIELDS(WEATHER_SYSTEM_FIELDS); }
