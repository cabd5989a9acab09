/*
 * Registers the environment's listed fields and an enabled property that goes through its getter
 * and setter.
 */
#include "render/Environment.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::Environment, Environment) {
    using dl::Environment;
    DL_REGISTER_FIELDS(DL_ENVIRONMENT_FIELDS);
    t.property<bool>("enabled", [](const Environment& e) { return e.enabled(); },
                     [](Environment& e, bool on) { e.set_enabled(on); });
}
