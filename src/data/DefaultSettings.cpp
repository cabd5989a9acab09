/*
 * Fills an unfinished store from one preset, key by key, and then records the device language
 * whatever the store held.
 */
#include "data/DefaultSettings.h"

#include "core/Log.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"
#include "services/LaunchOptions.h"
#include "services/SystemLanguage.h"

void DefaultSettings::awake() {
    if (SavedKeys::read(SavedKeys::InitialSettings) <= 1) {
        // The preset indexes a three-value array in first_run, so it must be 0..2 before the cast.
        if (Preset < 0 || Preset > 2) {
            dl::log_once(describe() + "#preset", describe() + ".Preset: " + std::to_string(Preset) +
                                                     " is not a preset (0, 1 or 2); using 1");
            Preset = 1;
        }
        // Keys someone wrote already (a script, an earlier run) keep their values.
        const auto preset = static_cast<SavedKeys::Preset>(Preset);
        SavedKeys::for_each_preset_key([preset](const auto& key) {
            // The marker is itself a preset key: when absent it becomes 5 here, and the next load
            // skips this block.
            if (!dl::prefs().find(key.name)) SavedKeys::write(key, SavedKeys::first_run(key, preset));
        });
    }
    SavedKeys::write(SavedKeys::Language, dl::language_is_turkish(dl::launch_options().language) ? 0 : 1);
}

DL_COMPONENT(DefaultSettings) {
    DL_REGISTER_FIELDS(DEFAULT_SETTINGS_FIELDS);
}
