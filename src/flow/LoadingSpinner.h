#pragma once
// Turns its object about the screen's axis at a steady rate, in real time, so the loading
// screen's spinner keeps turning whatever the game's time scale.
#include "core/Component.h"
#include "core/FieldList.h"

#define LOADING_SPINNER_FIELDS(FIELD) \
    /* Clockwise on screen. */        \
    FIELD(float, DegreesPerSecond, 270)

class LoadingSpinner final : public dl::Behaviour {
public:
    DL_FIELDS(LOADING_SPINNER_FIELDS)

    void update() override;
};
