#include "garage/DriveLock.h"

#include <string>

#include "core/Checked.h"
#include "core/Registry.h"
#include "garage/MainMenu.h"
#include "prefs/PreferenceStore.h"

namespace {

constexpr int kOwned = 1;

}  // namespace

bool DriveLock::SelectedOwned() {
    CaringLockedSystem* shop = Garage.get();
    if (!shop) return true;
    const MainMenu* menu = shop->get_component<MainMenu>();
    const int car = menu ? menu->Counting1 : 0;
    // A car the shop has no key for cannot be bought, so it is not driven either.
    const std::string* key = dl::checked_at(shop->Database, car, *this, "Garage.Database");
    return key && !key->empty() && dl::prefs().get_int(*key) == kOwned;
}

void DriveLock::Apply() {
    const bool owned = SelectedOwned();
    for (auto& drive : Drives)
        if (drive) drive->set_active(owned);
    for (auto& cover : Covers)
        if (cover) cover->set_active(!owned);
}

DL_COMPONENT(DriveLock) {
    DL_REGISTER_FIELDS(DRIVE_LOCK_FIELDS);
}
