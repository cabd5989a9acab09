#pragma once
// The police car's light bar: its blue and red lamps take turns while the car is on duty.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#define SIREN_LIGHTS_FIELDS(FIELD)                                     \
    FIELD(dl::Ref<dl::GameObject>, Blue)                               \
    FIELD(dl::Ref<dl::GameObject>, Red)                                \
    FIELD(float, Period, 0.5f) /* seconds for one blue and one red flash */

class SirenLights final : public dl::Behaviour {
public:
    DL_FIELDS(SIREN_LIGHTS_FIELDS)

    void update() override;
};
