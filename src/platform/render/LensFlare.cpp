#include "render/LensFlare.h"

#include "core/Registry.h"

DL_COMPONENT_AS(dl::LensFlare, LensFlare) {
    using dl::LensFlare;
    t.field("brightness", &LensFlare::brightness);
    t.field("color", &LensFlare::color);
    t.field("size", &LensFlare::size);
    t.property<bool>("enabled", [](const LensFlare& f) { return f.enabled(); }, [](LensFlare& f, bool on) { f.set_enabled(on); });
}
