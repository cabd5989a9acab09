#pragma once
// Ambient light, sky and fog of a scene. Fog ends at the camera's far clip at the latest, so a
// short view distance fades into the horizon instead of cutting off. The enabled one of highest
// priority counts, so weather can lay its own over a map's: wet ground darkens upward faces and
// makes them shine, snow cover whitens them (ground and roofs alike), and the sun dims by
// sun_scale under cloud.
#include "core/FieldList.h"
#include "render/ListedComponent.h"

namespace dl {

#define DL_ENVIRONMENT_FIELDS(FIELD)                        \
    FIELD(Color, ambient_color, 0.42f, 0.46f, 0.55f, 1)     \
    FIELD(Color, sky_top_color, 0.30f, 0.52f, 0.85f, 1)     \
    FIELD(Color, sky_horizon_color, 0.80f, 0.86f, 0.92f, 1) \
    FIELD(bool, fog, true)                                  \
    FIELD(Color, fog_color, 0.80f, 0.86f, 0.92f, 1)         \
    FIELD(float, fog_start, 60)                             \
    FIELD(float, fog_end, 600)                              \
    FIELD(int, priority, 0)                                 \
    FIELD(float, sun_scale, 1)                              \
    FIELD(float, wetness, 0) /* 0..1 */                     \
    FIELD(float, snow_cover, 0) /* 0..1 */                  \
    FIELD(Color, snow_color, 0.93f, 0.95f, 0.98f, 1)

class Environment final : public ListedComponent<Environment, &RenderRegistry::environments> {
public:
    DL_FIELDS(DL_ENVIRONMENT_FIELDS)
};

}  // namespace dl
