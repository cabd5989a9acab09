#pragma once
// The settings screen of the garage and of every level: three sliders and five drop-down lists,
// loaded from the saved data before the first frame, then applied and saved back every frame.
// There is no apply button; a moved control takes effect, and is saved, in the next frame.
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "ui/Dropdown.h"
#include "ui/Slider.h"

#define GAME_SETTINGS_FIELDS(FIELD)                                                           \
    /* 0 music volume, 1 master sound volume, 2 view distance. */                             \
    FIELD(std::vector<dl::Ref<dl::Slider>>, Kaydirici)                                        \
    /* 0 traffic, 1 graphics quality, 2 control scheme, 3 resolution, 4 colour correction. */ \
    FIELD(std::vector<dl::Ref<dl::Dropdown>>, Isaretleyici)                                   \
    /* The cameras whose far clip and colour correction follow the settings. */               \
    FIELD(std::vector<dl::Ref<dl::Camera>>, Kameralar)                                        \
    FIELD(dl::Ref<dl::AudioSource>, Muzik)                                                    \
    /* The level's traffic root; the garage has none. */                                      \
    FIELD(dl::Ref<dl::GameObject>, Intelligence)

class GameSettings final : public dl::Behaviour {
public:
    DL_FIELDS(GAME_SETTINGS_FIELDS)

    void start() override;
    void update() override;

private:
    dl::Slider* SliderAt(int index);
    dl::Dropdown* DropdownAt(int index);
    void Volumes();
    void ViewDistance();
    void Traffic();
    void Quality();
    void ControlScheme();
    void Resolution();
    void ColorCorrection();
};
