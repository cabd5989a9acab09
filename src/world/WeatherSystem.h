#pragma once
// The map's weather: every frame it switches on the sounds and the falling effect of the named
// weather, switches the others off, and keeps the active effect hovering over the player car so
// that it always falls around the driver. A name other than the three leaves everything as the
// scene authored it. The car's body box shelters the drops (none fall inside the cabin), and
// rain splashes on the ground found under the car.
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/PrimitiveColliders.h"

#define WEATHER_SYSTEM_FIELDS(FIELD)                                                                  \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Audios) /* sunny, rain, snow, and one in every weather */ \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Prefabs) /* the snow effect, the rain effect */          \
    FIELD(std::string, Weather) /* "Sunny", "Rainy" or "Snowy", exactly */

class WeatherSystem final : public dl::Behaviour {
public:
    static constexpr std::string_view Sunny = "Sunny";
    static constexpr std::string_view Rainy = "Rainy";
    static constexpr std::string_view Snowy = "Snowy";
    // How far above the car each effect hangs.
    static constexpr float RainHeight = 8;
    static constexpr float SnowHeight = 7.43f;

    DL_FIELDS(WEATHER_SYSTEM_FIELDS)

    void start() override;
    void update() override;

private:
    void FindPlaying();
    // Writes the six objects' states in their order, then moves the effect (if any) over the car.
    void Weathering(const bool (&audios)[4], const bool (&prefabs)[2], int effect, float height);
    void SetActive(std::vector<dl::Ref<dl::GameObject>>& list, int index, const char* field, bool on);
    void ShelterAndGround(dl::GameObject& effect) const;

    dl::Ref<dl::Transform> Playing;
    dl::Ref<dl::BoxCollider> CarBox;
};
