/*
 * Registers the sun's listed fields, with enabled routed through set_enabled instead of a field.
 */
#include "render/Light.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::Light, Light) {
    using dl::Light;
    DL_REGISTER_FIELDS(DL_LIGHT_FIELDS);
    t.property<bool>("enabled", [](const Light& l) { return l.enabled(); }, [](Light& l, bool on) { l.set_enabled(on); });
}
