#include "render/Environment.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::Environment, Environment) {
    using dl::Environment;
    t.field("ambient_color", &Environment::ambient_color);
    t.field("sky_top_color", &Environment::sky_top_color);
    t.field("sky_horizon_color", &Environment::sky_horizon_color);
    t.field("fog", &Environment::fog);
    t.field("fog_color", &Environment::fog_color);
    t.field("fog_start", &Environment::fog_start);
    t.field("fog_end", &Environment::fog_end);
    t.property<bool>("enabled", [](const Environment& e) { return e.enabled(); },
                     [](Environment& e, bool on) { e.set_enabled(on); });
}
