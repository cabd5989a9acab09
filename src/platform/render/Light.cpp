#include "render/Light.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::Light, Light) {
    using dl::Light;
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadow_strength", &Light::shadow_strength);
    t.property<bool>("enabled", [](const Light& l) { return l.enabled(); }, [](Light& l, bool on) { l.set_enabled(on); });
}
