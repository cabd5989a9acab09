#pragma once
// The full-screen ad: loaded in advance, shown on request once it is ready, and a fresh one
// loaded as soon as the player closes it. Each request waits on its own until an ad is loaded;
// there is no time limit.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "services/CallbackList.h"

#define INTERSTITIAL_FIELDS(FIELD)                                      \
    /* The provider's ad unit; house ads do not need one. */             \
    FIELD(std::string, ApplicationID)                                    \
    /* What our own house ads promote (cars, maps, the garage), given to \
       them when this component starts; empty leaves them as they are. */ \
    FIELD(std::vector<std::string>, Promotions)

class Interstitial final : public dl::Behaviour {
public:
    DL_FIELDS(INTERSTITIAL_FIELDS)

    void start() override;
    void on_destroy() override;

    void InterstitialShowAds();
    // Starts loading the next ad; also the handler of the close event.
    void YeniReklamAl();

    dl::Routine ReklamiGoster();

    // How many ads this component has put on screen.
    int shown() const { return Shown; }

private:
    dl::Subscription reklamObjesi;
    int Shown = 0;
};
