#pragma once
// Removes its object a number of seconds (scaled time) after the object first becomes active:
// for one-shot effects that clean up after themselves.
#include "core/Component.h"

namespace dl {

class DestroyAfter final : public Component {
public:
    float seconds = 1;
    void start() override;
};

}  // namespace dl
