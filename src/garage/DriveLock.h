#pragma once
// Keeps a car the player has not bought off the maps: while the car on the turntable is not owned,
// the map buttons are hidden and a cover that says so shows in their place. The cars page hides
// its own drive button under the lock overlay; this does the same for the level list, which the
// tabs reach with any car selected.
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "garage/CaringLockedSystem.h"

#define DRIVE_LOCK_FIELDS(FIELD)                                                  \
    /* The shop, beside the main menu whose selected car is checked. */           \
    FIELD(dl::Ref<CaringLockedSystem>, Garage)                                    \
    /* Shown only while the selected car is owned. */                             \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Drives)                           \
    /* Shown instead while it is not. */                                          \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Covers)

class DriveLock final : public dl::Behaviour {
public:
    DL_FIELDS(DRIVE_LOCK_FIELDS)

    void on_enable() override { Apply(); }
    void update() override { Apply(); }

    // Whether the car on the turntable may be driven: its ownership key holds 1. Without a shop
    // every car may.
    bool SelectedOwned();

private:
    void Apply();
};
