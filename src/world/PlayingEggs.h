#pragma once
// The level's spawn point: makes the car chosen in the garage from its template as soon as the
// level's objects are created, and a moment later stands whatever car is tagged "Player" on the
// start marker, upright with the marker's heading.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/ContentNames.h"
#include "core/Transform.h"

class PlayingEggs final : public dl::Behaviour {
public:
    std::vector<dl::TemplateName> Player;  // car templates by car number
    dl::Ref<dl::Transform> Reseting;  // the start marker

    void awake() override;
    void start() override;

    dl::Routine Poz();

private:
    int Playing = 0;
    bool Spawning = true;
    dl::Ref<dl::Transform> Caring;
};
