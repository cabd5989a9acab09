#pragma once
// Colours a price label by what the player can pay: one colour while the balance reaches the
// price, another while it falls short. Read every frame, so a purchase or a drift pay-out shows
// at once.
#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/Text.h"

#define PRICE_TAG_FIELDS(FIELD)                                \
    FIELD(int, Price, 0)                                       \
    FIELD(dl::Ref<dl::Text>, Label)                            \
    FIELD(dl::Color, Affordable, 0.56f, 0.94f, 0.64f, 1)       \
    FIELD(dl::Color, TooDear, 1.0f, 0.42f, 0.36f, 1)

class PriceTag final : public dl::Behaviour {
public:
    DL_FIELDS(PRICE_TAG_FIELDS)

    void update() override;
};
