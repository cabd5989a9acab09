#pragma once
// A map opened straight from the command line skips the start screen, which is what writes the
// first-run settings and records the device language. This component, placed on such a map, does
// that part in its stead, before anything reads the keys: on a store that was never set up it
// fills in the first-run values of the `Preset` preset (0 low, 1 medium, 2 ultra) for every key
// not written yet, and it writes
// "Language" from the device language on every load, as the start screen does. On a store the
// start screen has set up it changes nothing else.
#include "core/Component.h"
#include "core/FieldList.h"

#define DEFAULT_SETTINGS_FIELDS(FIELD) \
    FIELD(int, Preset, 1)

class DefaultSettings final : public dl::Behaviour {
public:
    DL_FIELDS(DEFAULT_SETTINGS_FIELDS)

    void awake() override;
};
