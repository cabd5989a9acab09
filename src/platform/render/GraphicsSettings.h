#pragma once
// The engine's graphics settings as a component, so content and the automation console can set
// the quality level and the render resolution (the values are global, not per object).
#include "core/Component.h"

namespace dl {

class GraphicsSettings final : public Component {};

}  // namespace dl
