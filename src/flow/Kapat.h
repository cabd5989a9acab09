#pragma once
// Hides its own object a moment (0.2 game seconds) after its first frame. Once in its life:
// showing the object again later leaves it shown.
#include "core/Component.h"

class Kapat final : public dl::Behaviour {
public:
    static constexpr float kDelay = 0.2f;

    void start() override;
    dl::Routine Hide();
};
