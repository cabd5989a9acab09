#pragma once
// The drive/reverse selector: a two-position scrollbar that shows the drive object at 0 and the
// reverse object at 1. Between the ends nothing changes.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "ui/Scrollbar.h"

#define REVERSING_FIELDS(FIELD)             \
    FIELD(dl::Ref<dl::GameObject>, Reverse) \
    FIELD(dl::Ref<dl::GameObject>, Drive)   \
    FIELD(dl::Ref<dl::Scrollbar>, Gearing)

class Reversing final : public dl::Behaviour {
public:
    DL_FIELDS(REVERSING_FIELDS)

    void ResetGearing();

    void start() override;
    void update() override;
};
