#pragma once
// The actions that leave a scene: start a chosen map, restart the current one, quit the game.
// Online, a map start or a restart first has the ad director bring up a full-screen ad and
// changes scene a second later so the ad can come up; offline it changes scene at once. Only the
// first scene-changing action in a scene runs, so a second tap does not start a second load.
//
//   {"target": "/Levels/LevelActions", "operation": "LoadedLevel.MapSelectedGameAds", "argument": "City"}
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"

class LoadedLevel final : public dl::Behaviour {
public:
    // The wait before the scene changes while an ad comes up, in game seconds.
    static constexpr float kAdDelay = 1.0f;

    void start() override;
    void update() override;

    void MapSelectedGameAds(const std::string& Levels);
    void RestartGameAds();
    void ExitInGame();

    // Scheduled by the two actions above; not bound to buttons.
    void ChangeLevels();

    const std::string& leveling() const { return Leveling; }
    bool onetime() const { return Onetime; }

private:
    void Leave(std::string scene);

    bool Onetime = false;
    std::string Leveling;
    dl::Ref<dl::GameObject> Admob;
};
