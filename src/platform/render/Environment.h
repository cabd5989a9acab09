#pragma once
// Ambient light, sky and fog of a scene. Fog ends at the camera's far clip at the latest, so a
// short view distance fades into the horizon instead of cutting off.
#include "render/ListedComponent.h"

namespace dl {

class Environment final : public ListedComponent<Environment, &RenderRegistry::environments> {
public:
    Color ambient_color{0.42f, 0.46f, 0.55f, 1};
    Color sky_top_color{0.30f, 0.52f, 0.85f, 1};
    Color sky_horizon_color{0.80f, 0.86f, 0.92f, 1};
    bool fog = true;
    Color fog_color{0.80f, 0.86f, 0.92f, 1};
    float fog_start = 60;
    float fog_end = 600;
};

}  // namespace dl
