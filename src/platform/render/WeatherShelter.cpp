#include "render/WeatherShelter.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/Transform.h"

namespace dl {

Mat4 WeatherShelter::world_to_box() const {
    const Transform& t = transform();
    const Vec3 centre = t.position() + t.rotation() * center;
    // A flat or empty box shelters nothing rather than dividing by zero.
    auto inverse_half = [](float s) { return std::fabs(s) > 1e-4f ? 2 / std::fabs(s) : 1e9f; };
    const Mat4 scale = trs_matrix({}, Quat::identity(), {inverse_half(size.x), inverse_half(size.y), inverse_half(size.z)});
    return scale * view_matrix(centre, t.rotation());
}

}  // namespace dl

DL_COMPONENT_AS(dl::WeatherShelter, WeatherShelter) { DL_REGISTER_FIELDS(DL_WEATHER_SHELTER_FIELDS); }
