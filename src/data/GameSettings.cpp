#include "data/GameSettings.h"

#include <array>
#include <cmath>
#include <limits>

#include "audio/AudioSystem.h"
#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "data/SavedKeys.h"
#include "render/Quality.h"
#include "data/CarInput.h"

namespace {

struct ScreenSize {
    int width, height;
};
// Drop-down 3's entries, in order.
constexpr std::array<ScreenSize, 4> kResolutions{{{640, 360}, {800, 480}, {1024, 600}, {1280, 720}}};

// The view distance is saved as a whole number, truncated toward zero. The slider's range is
// scene data, so a value beyond int (or NaN from a bad edit) is pinned instead of overflowing.
int Truncated(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

dl::Slider* GameSettings::SliderAt(int index) {
    auto* slot = dl::checked_at(Kaydirici, index, *this, "Kaydirici");
    return slot ? slot->get() : nullptr;
}

dl::Dropdown* GameSettings::DropdownAt(int index) {
    auto* slot = dl::checked_at(Isaretleyici, index, *this, "Isaretleyici");
    return slot ? slot->get() : nullptr;
}

void GameSettings::start() {
    if (auto* s = SliderAt(0)) s->set_value(SavedKeys::read(SavedKeys::Music));
    if (auto* s = SliderAt(1)) s->set_value(SavedKeys::read(SavedKeys::Sounds));
    if (auto* s = SliderAt(2)) s->set_value(static_cast<float>(SavedKeys::read(SavedKeys::Distance)));
    const std::array<const SavedKeys::IntKey*, 5> keys{&SavedKeys::Trafik, &SavedKeys::Graphics, &SavedKeys::Controls,
                                             &SavedKeys::Resolutions, &SavedKeys::ColorCorrection};
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        if (auto* d = DropdownAt(i)) d->set_value(SavedKeys::read(*keys[static_cast<std::size_t>(i)]));
}

void GameSettings::update() {
    Volumes();
    ViewDistance();
    Traffic();
    Quality();
    ControlScheme();
    Resolution();
    ColorCorrection();
}

void GameSettings::Volumes() {
    if (auto* s = SliderAt(0)) {
        if (auto* music = Muzik.get()) music->volume = s->value;
        SavedKeys::write(SavedKeys::Music, s->value);
    }
    if (auto* s = SliderAt(1)) {
        dl::audio().set_master_volume(s->value);
        SavedKeys::write(SavedKeys::Sounds, s->value);
    }
}

void GameSettings::ViewDistance() {
    auto* s = SliderAt(2);
    if (!s) return;
    // Saved once a frame for all the cameras (the same value), as long as there is one.
    bool any = false;
    for (auto& ref : Kameralar) {
        auto* camera = ref.get();
        if (!camera) continue;
        camera->far_clip = s->value;
        any = true;
    }
    if (any) SavedKeys::write(SavedKeys::Distance, Truncated(s->value));
}

void GameSettings::Traffic() {
    auto* d = DropdownAt(0);
    if (!d || (d->value != 0 && d->value != 1)) return;
    // The garage has no traffic root; the choice is still saved for the levels.
    if (auto* root = Intelligence.get()) root->set_active(d->value == 0);
    SavedKeys::write(SavedKeys::Trafik, d->value);
}

void GameSettings::Quality() {
    auto* d = DropdownAt(1);
    if (!d || d->value < 0 || d->value >= dl::kQualityLevels) return;
    dl::set_quality_level(d->value);
    SavedKeys::write(SavedKeys::Graphics, d->value);
}

void GameSettings::ControlScheme() {
    auto* d = DropdownAt(2);
    if (!d) return;
    // The garage has no touch controls to drive; the scheme is only saved there.
    if (dl::engine().scene().name() != SceneNames::Garage)
        if (auto* phone = get_component<CarInput>()) phone->SetControls(d->value);
    SavedKeys::write(SavedKeys::Controls, d->value);
}

void GameSettings::Resolution() {
    auto* d = DropdownAt(3);
    if (!d || d->value < 0 || d->value >= static_cast<int>(kResolutions.size())) return;
    const ScreenSize size = kResolutions[static_cast<std::size_t>(d->value)];
    dl::set_render_resolution(size.width, size.height);
    SavedKeys::write(SavedKeys::Resolutions, d->value);
}

void GameSettings::ColorCorrection() {
    auto* d = DropdownAt(4);
    if (!d || (d->value != 0 && d->value != 1)) return;
    bool any = false;
    for (auto& ref : Kameralar) {
        auto* camera = ref.get();
        if (!camera) continue;
        camera->color_correction = d->value == 0;
        any = true;
    }
    if (any) SavedKeys::write(SavedKeys::ColorCorrection, d->value);
}

DL_COMPONENT(GameSettings) {
    DL_REGISTER_FIELDS(GAME_SETTINGS_FIELDS);
}
