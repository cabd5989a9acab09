/*
 * Registers the flare's listed fields, plus an enabled property that goes through its accessor
 * methods.
 */
#include "render/LensFlare.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::LensFlare, LensFlare) {
    using dl::LensFlare;
    DL_REGISTER_FIELDS(DL_LENS_FLARE_FIELDS);
    t.property<bool>("enabled", [](const LensFlare& f) { return f.enabled(); }, [](LensFlare& f, bool on) { f.set_enabled(on); });
}
