#pragma once
// Switches the mission manager's object off and on once, about 2 s into the level, then removes
// its own object. A map without a "MissionManager" object should not carry it; if it does, it
// says so once and removes itself all the same.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Routine.h"

class Acicaksin final : public dl::Behaviour {
public:
    static constexpr float Delay = 2;

    void start() override;
    void update() override;

    dl::Routine KapatipAcicaksin();

private:
    dl::Ref<dl::GameObject> Objem;
};
