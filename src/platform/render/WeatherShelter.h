#pragma once
// A roofed space, such as a car's cabin: inside its box (centred on `center` in the object's own
// axes, its scale left out) no snow lies on upward faces and nothing is wet, so a dashboard seen
// from the driver's seat stays dry while the bonnet in front of it is white.
#include "core/FieldList.h"
#include "render/ListedComponent.h"
#include "render/Matrix.h"

namespace dl {

#define DL_WEATHER_SHELTER_FIELDS(FIELD) \
    FIELD(Vec3, center, 0, 0, 0)         \
    FIELD(Vec3, size, 1, 1, 1)

class WeatherShelter final : public ListedComponent<WeatherShelter, &RenderRegistry::shelters> {
public:
    DL_FIELDS(DL_WEATHER_SHELTER_FIELDS)

    // World space to the box's own: inside, every coordinate is within -1..1.
    Mat4 world_to_box() const;
};

}  // namespace dl
