#pragma once
// The console's `dump`: an object tree as one JSON value — name, tag, active, world position,
// components with their registered fields, children — in listing order, so runs compare.
#include <nlohmann/json.hpp>

#include "core/Scene.h"

namespace dl {

nlohmann::ordered_json dump_object(const GameObject& object);
// {"scene": name, "objects": [every root]}
nlohmann::ordered_json dump_scene(const Scene& scene);

// Floats the registry widened to double print as the float they are (0.1, not
// 0.10000000149011612).
nlohmann::json tidy_floats(nlohmann::json value);

}  // namespace dl
