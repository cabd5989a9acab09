#pragma once
// A glowing sprite at its object, added to what is behind it. The game drives its brightness.
#include "core/FieldList.h"
#include "render/ListedComponent.h"

namespace dl {

#define DL_LENS_FLARE_FIELDS(FIELD)                              \
    FIELD(float, brightness, 1)                                  \
    FIELD(Color, color, 1.0f, 0.9f, 0.7f, 1)                     \
    FIELD(float, size, 0.6f) /* metres across at brightness 1 */

class LensFlare final : public ListedComponent<LensFlare, &RenderRegistry::flares> {
public:
    DL_FIELDS(DL_LENS_FLARE_FIELDS)
};

}  // namespace dl
