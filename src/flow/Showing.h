#pragma once
// The ad director on the persistent "Admob" object. Every frame it asks whether the device is
// online, finds the current scene's panels by their tags, decides whether the banners show, and
// on a map runs the fuel countdown: `Second` game seconds of driving, a warning over the last five
// of them, then the game pauses behind the fuel panel (time scale 0.01, audio paused) while the
// count runs from 5 down to 1, a full-screen ad comes up and the game waits for the panel's close
// button (`ClosePanelling`). Offline none of this happens.
//
// Only the first "Admob" object survives scene loads; a copy a later scene brings along destroys
// itself, ad components and all, on its first frame step.
//
// Boundaries of the countdown: a `Second` of exactly 5 starts the fuel pause, and exactly 1 during
// the pause counts as refuelled, so no value stalls the countdown between its phases; so does a
// count the pause takes below 0 in one long frame.
#include <string>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "ui/Image.h"
#include "ui/Text.h"

class AndroidPhone;

#define SHOWING_FIELDS(FIELD)                                                   \
    /* The line on the fuel panel. */                                           \
    FIELD(dl::Ref<dl::Text>, Loadings)                                          \
    /* The low-fuel warning line, enabled only while it shows. */               \
    FIELD(dl::Ref<dl::Text>, FuelingOver)                                       \
    /* The fuel panel's close button. */                                        \
    FIELD(dl::Ref<dl::GameObject>, Exit)                                        \
    /* The fuel panel. */                                                       \
    FIELD(dl::Ref<dl::GameObject>, Advertisement)                               \
    /* The countdown restarts at a whole number from Min up to, not including, Max. */ \
    FIELD(int, Min, 0)                                                          \
    FIELD(int, Max, 0)                                                          \
    /* The fuel countdown in game seconds. */                                   \
    FIELD(float, Second, 0)                                                     \
    /* Online; rewritten every frame. */                                        \
    FIELD(bool, Internet, false)

class Showing final : public dl::Behaviour {
public:
    // The instance that survives; empty until the first frame step.
    static dl::Ref<Showing> NotDeleted;

    // The warning counts down over this many seconds before the pause.
    static constexpr float kWarningSeconds = 5;
    // The count falls this many times faster during the pause (0.3 a real second at 0.01).
    static constexpr float kPauseRate = 30;
    static constexpr float kPauseTimeScale = 0.01f;
    // A countdown of 50 fills the gauge.
    static constexpr float kGaugePerSecond = 0.02f;

    DL_FIELDS(SHOWING_FIELDS)

    void awake() override;
    void update() override;

    void InterstitialShowadsGarage();
    void ClosePanelling();

    float saniye() const { return Saniye; }
    // A replay puts the warning countdown back where its drive started.
    void set_saniye(float s) { Saniye = s; }
    dl::Image* fuel_gauge() const { return Fueling.get(); }

private:
    bool KeepOne();
    void GarageLookups();
    void GarageBanners();
    void MapLookups();
    void MapBanners();
    void FuelCountdown();
    void SetBanners(bool on);
    bool BannersOn() const;
    void HideFuel();
    int RestartValue();

    dl::Ref<dl::GameObject> Loading;
    dl::Ref<dl::GameObject> Levels;
    dl::Ref<dl::GameObject> Paused;
    dl::Ref<dl::GameObject> DrivingPanel;
    dl::Ref<dl::GameObject> Missions;
    dl::Ref<dl::Image> Fueling;
    dl::Ref<AndroidPhone> Features;
    float Saniye = 5;
    // The scene of the last frame step: the loading screen hides itself in a new scene's first
    // frame, possibly before this step runs, so a scene just arrived counts as still loading.
    const dl::Scene* LastScene = nullptr;
    bool Arrived = false;
};
