#pragma once
// The drive/reverse selector: a two-position scrollbar that shows the drive object at 0 and the
// reverse object at 1. Between the ends nothing changes.
#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/Scrollbar.h"

class Reversing final : public dl::Behaviour {
public:
    dl::Ref<dl::GameObject> Reverse;
    dl::Ref<dl::GameObject> Drive;
    dl::Ref<dl::Scrollbar> Gearing;

    void ResetGearing();

    void start() override;
    void update() override;
};
