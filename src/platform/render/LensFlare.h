#pragma once
// A glowing sprite at its object, added to what is behind it. The game drives its brightness.
#include "render/ListedComponent.h"

namespace dl {

class LensFlare final : public ListedComponent<LensFlare, &RenderRegistry::flares> {
public:
    float brightness = 1;
    Color color{1.0f, 0.9f, 0.7f, 1};
    float size = 0.6f;  // metres across at brightness 1
};

}  // namespace dl
