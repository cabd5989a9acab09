#pragma once
// The level's spawn point: makes the car chosen in the garage from its template as soon as the
// level's objects are created, and a moment later stands whatever car is tagged "Player" on the
// start marker, upright with the marker's heading. Only a car the player owns is made: a selected
// car that is not owned (a hand-edited "Playing", a map started from the command line) gives way
// to the first car that is.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/ContentNames.h"
#include "core/Transform.h"

#define PLAYING_EGGS_FIELDS(FIELD)                                            \
    FIELD(std::vector<dl::TemplateName>, Player) /* car templates by car number */ \
    FIELD(dl::Ref<dl::Transform>, Reseting) /* the start marker */              \
    /* The ownership key of each car, as the garage's shop names them (1 owned); without  \
       them every car may be made. */                                                      \
    FIELD(std::vector<std::string>, Database)

class PlayingEggs final : public dl::Behaviour {
public:
    DL_FIELDS(PLAYING_EGGS_FIELDS)

    void awake() override;
    void start() override;

    dl::Routine Poz();

    // Whether car number `car` may be made here: one of the free cars, or its ownership key holds 1.
    bool Owned(long long car) const;

private:
    // The car to make for `selected`: itself when owned, else the first owned car (one line says
    // so), else `selected` as it is.
    int OwnedCar(int selected);

    int Playing = 0;
    bool Spawning = true;
    dl::Ref<dl::Transform> Caring;
};
