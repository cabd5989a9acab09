/*
 * Leads from the start scene to the garage along two paths that meet in Leaving. With a stored
 * marker of 2 or more, awake takes the first at once; otherwise the scene waits until a button's
 * method runs Presetting.
 */
#include "data/InitialSettings.h"

#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "core/SceneChange.h"
#include "core/Time.h"
#include "services/LaunchOptions.h"
#include "services/SystemLanguage.h"

namespace {
constexpr int kFramesPerSecond = 60;
constexpr const char* kGarage = "Garage";
}  // namespace

void InitialSettings::awake() {
    dl::engine().set_target_frame_rate(kFramesPerSecond);
    // Keeps the value from before any choice: Presetting updates the store, not this copy.
    Counting = SavedKeys::read(SavedKeys::InitialSettings);
    // The presets only ever write 5; 0 (never set up) and 1 both wait for a choice.
    if (Counting > 1) Leaving();
    // Every run, also when the garage is already on its way.
    SavedKeys::write(SavedKeys::Language, dl::language_is_turkish(dl::launch_options().language) ? 0 : 1);
}

void InitialSettings::LowGraphics() { Presetting(SavedKeys::Preset::Low); }
void InitialSettings::MediumGraphics() { Presetting(SavedKeys::Preset::Medium); }
void InitialSettings::UltraGraphics() { Presetting(SavedKeys::Preset::Ultra); }

void InitialSettings::Presetting(SavedKeys::Preset preset) {
    // Saved before leaving, with marker 5 among the values, so the next start sees 5 > 1 and skips
    // the choice.
    SavedKeys::write_first_run(preset);
    Leaving();
}

void InitialSettings::Leaving() {
    dl::change_scene(kGarage);
    dl::set_time_scale(1);
    dl::audio().set_paused(false);
}

DL_COMPONENT(InitialSettings) {
    t.op("LowGraphics", &InitialSettings::LowGraphics);
    t.op("MediumGraphics", &InitialSettings::MediumGraphics);
    t.op("UltraGraphics", &InitialSettings::UltraGraphics);
    t.property<int>("Counting", [](const InitialSettings& s) { return s.counting(); }, nullptr);
}
