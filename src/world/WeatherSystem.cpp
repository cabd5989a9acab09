/*
 * Maps the weather's name to a fixed set of sounds and effects and writes it again every frame.
 * FindPlaying runs first, because moving the effect, sheltering it and finding the ground all
 * start from the car. While there is no car the sounds and effects still switch, but the effect
 * stays where it is.
 */
#include "world/WeatherSystem.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "physics/PrimitiveColliders.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "render/Precipitation.h"

void WeatherSystem::start() { FindPlaying(); }

// Found before the first frame; looked up again while the car is missing (not spawned yet, or
// replaced).
void WeatherSystem::FindPlaying() {
    if (!Playing) {
        // The box belonged to the lost car, so it is dropped with it and searched for again on the
        // next one.
        CarBox = nullptr;
        if (dl::GameObject* car = dl::find_with_tag(Tags::Player)) Playing = &car->transform();
    }
    // The first solid box of the car is its body.
    if (Playing && !CarBox)
        for (dl::BoxCollider* box : Playing->game_object().get_components_in_children<dl::BoxCollider>())
            if (!box->is_trigger) {
                CarBox = box;
                break;
            }
}

void WeatherSystem::update() {
    FindPlaying();
    // The third argument is an index into Prefabs, where snow is 0 and rain is 1, unlike the order
    // of the sounds; -1 means no effect to move.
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
    ShelterAndGround(**slot);
}

void WeatherSystem::ShelterAndGround(dl::GameObject& effect) const {
    auto* fall = effect.get_component<dl::Precipitation>();
    if (!fall) return;
    if (CarBox)
        fall->set_shelter(&CarBox->transform(), CarBox->center, CarBox->size);
    else
        fall->clear_shelter();
    // An effect without splashes needs no ground height, which saves it the ray.
    if (fall->splash_count <= 0) return;
    dl::RaycastHit hit;
    const auto* body = Playing->game_object().get_component<dl::RigidBody>();
    // The ray starts 1.5 above the car's origin and is 8 long: with the car at height 10 it finds
    // ground between 11.5 and 3.5. On a miss the old height is cleared, so splashes do not stay at
    // the level of ground left behind.
    if (dl::raycast(game_object().scene(), Playing->position() + dl::Vec3{0, 1.5f, 0}, {0, -1, 0}, 8, hit, body))
        fall->set_ground(hit.point.y);
    else
        fall->clear_ground();
}

void WeatherSystem::SetActive(std::vector<dl::Ref<dl::GameObject>>& list, int index, const char* field, bool on) {
    auto* slot = dl::checked_at(list, index, *this, field);
    if (slot && *slot) (*slot)->set_active(on);
}

DL_COMPONENT(WeatherSystem) { DL_REGISTER_FIELDS(WEATHER_SYSTEM_FIELDS); }
