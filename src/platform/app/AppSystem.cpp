/*
 * Drives preferences and ads by unscaled time at frame end, so slowed game time does not hold them
 * back.
 */
#include "app/AppSystem.h"

#include "prefs/PreferenceStore.h"
#include "services/AdvertisingService.h"

namespace dl {

void AppSystem::end_frame() {
    prefs().end_frame(engine_.time().unscaled_time);
    ads().update(engine_.time().unscaled_delta);
}

void AppSystem::scene_activated(Scene&) { prefs().flush(); }

}  // namespace dl
