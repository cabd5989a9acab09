#pragma once
// The settings screen wired as in a level, without any test framework, so the benchmarks use it
// too: the "Features" object carrying GameSettings and the touch controls, its three sliders and
// five drop-downs, the cameras, the music source and a traffic root.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "data/GameSettings.h"
#include "driving_ui/AndroidPhone.h"
#include "render/Camera.h"
#include "render/Quality.h"
#include "ui/Dropdown.h"
#include "ui/Slider.h"

inline constexpr float kFrame = 1.0f / 60.0f;

// Engine-wide settings the screen changes, put back after each test.
class EngineSettingsGuard {
public:
    EngineSettingsGuard()
        : quality_(dl::quality_level()), resolution_(dl::render_resolution()), master_(dl::audio().master_volume()) {}
    ~EngineSettingsGuard() {
        dl::set_quality_level(quality_);
        dl::set_render_resolution(resolution_.width, resolution_.height);
        dl::audio().set_master_volume(master_);
    }

private:
    int quality_;
    dl::RenderResolution resolution_;
    float master_;
};

struct SettingsRig {
    dl::GameObject* features = nullptr;
    GameSettings* settings = nullptr;
    AndroidPhone* phone = nullptr;
    std::vector<dl::Slider*> sliders;
    std::vector<dl::Dropdown*> dropdowns;
    std::vector<dl::Camera*> cameras;
    dl::AudioSource* music = nullptr;
    dl::GameObject* traffic = nullptr;
};

// Builds the settings screen into the engine's scene (not yet started).
inline SettingsRig build_settings(dl::Scene& scene, int camera_count = 2) {
    SettingsRig rig;
    rig.features = &scene.create_object("Features");
    rig.features->set_tag("Features");
    rig.traffic = &scene.create_object("Traffic");
    rig.music = &scene.create_object("Music").add_component<dl::AudioSource>();
    for (int i = 0; i < camera_count; ++i)
        rig.cameras.push_back(&scene.create_object("Camera " + std::to_string(i)).add_component<dl::Camera>());
    const float slider_max[3] = {1, 1, 3000};
    for (int i = 0; i < 3; ++i) {
        auto& s = scene.create_object("Slider " + std::to_string(i)).add_component<dl::Slider>();
        s.max_value = slider_max[i];
        rig.sliders.push_back(&s);
    }
    const int entries[5] = {2, 6, 4, 4, 2};
    for (int i = 0; i < 5; ++i) {
        auto& d = scene.create_object("Dropdown " + std::to_string(i)).add_component<dl::Dropdown>();
        d.options.assign(static_cast<std::size_t>(entries[i]), "entry");
        rig.dropdowns.push_back(&d);
    }
    rig.phone = &rig.features->add_component<AndroidPhone>();
    rig.settings = &rig.features->add_component<GameSettings>();
    for (auto* s : rig.sliders) rig.settings->Kaydirici.emplace_back(s);
    for (auto* d : rig.dropdowns) rig.settings->Isaretleyici.emplace_back(d);
    for (auto* c : rig.cameras) rig.settings->Kameralar.emplace_back(c);
    rig.settings->Muzik = rig.music;
    rig.settings->Intelligence = rig.traffic;
    return rig;
}
