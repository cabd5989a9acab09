#pragma once
// Turns its object every frame to face the object tagged "Player" (in the garage, the point the
// showroom's car stands on), with the world's up as up.
#include "core/Component.h"
#include "core/Transform.h"

class LookPlayer final : public dl::Behaviour {
public:
    void start() override;
    void update() override;

private:
    void FindPlayer();

    dl::Ref<dl::Transform> Player;
};
