#pragma once
// The sun: a directional light shining along its object's forward axis.
#include "render/ListedComponent.h"

namespace dl {

class Light final : public ListedComponent<Light, &RenderRegistry::lights> {
public:
    Color color{1.0f, 0.93f, 0.8f, 1};
    float intensity = 1.1f;
    bool shadows = true;
    float shadow_strength = 0.65f;  // 1: shadowed surfaces get ambient light only
};

}  // namespace dl
