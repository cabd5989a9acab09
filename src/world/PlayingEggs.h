#pragma once
// The level's spawn point: makes the car chosen in the garage from its template as soon as the
// level's objects are created, and a moment later stands whatever car is tagged "Player" on the
// start marker, upright with the marker's heading.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/ContentNames.h"
#include "core/Transform.h"

#define PLAYING_EGGS_FIELDS(FIELD)                                            \
    FIELD(std::vector<dl::TemplateName>, Player) /* car templates by car number */ \
    FIELD(dl::Ref<dl::Transform>, Reseting) /* the start marker */

class PlayingEggs final : public dl::Behaviour {
public:
    DL_FIELDS(PLAYING_EGGS_FIELDS)

    void awake() override;
    void start() override;

    dl::Routine Poz();

private:
    int Playing = 0;
    bool Spawning = true;
    dl::Ref<dl::Transform> Caring;
};
