#pragma once
// The sun: a directional light shining along its object's forward axis.
#include "core/FieldList.h"
#include "render/ListedComponent.h"

namespace dl {

#define DL_LIGHT_FIELDS(FIELD)                                                             \
    FIELD(Color, color, 1.0f, 0.93f, 0.8f, 1)                                              \
    FIELD(float, intensity, 1.1f)                                                          \
    FIELD(bool, shadows, true)                                                             \
    FIELD(float, shadow_strength, 0.65f) /* 1: shadowed surfaces get ambient light only */

class Light final : public ListedComponent<Light, &RenderRegistry::lights> {
public:
    DL_FIELDS(DL_LIGHT_FIELDS)
};

}  // namespace dl
