#include "flow/Interstitial.h"

#include "core/Registry.h"
#include "services/AdvertisingService.h"
#include "services/HouseAds.h"

void Interstitial::start() {
    if (auto* house = dynamic_cast<dl::HouseAds*>(&dl::ads()); house && !Promotions.empty()) house->set_promotions(Promotions);
    YeniReklamAl();
}

void Interstitial::YeniReklamAl() {
    // The previous ad's close subscription goes with it; the new one answers the next close.
    reklamObjesi = dl::ads().on_interstitial_closed([this] { YeniReklamAl(); });
    dl::ads().request_interstitial();
}

void Interstitial::InterstitialShowAds() { start_routine(&Interstitial::ReklamiGoster); }

dl::Routine Interstitial::ReklamiGoster() {
    // Another request may have shown the ad meanwhile; this one then waits for the next load.
    while (!dl::ads().interstitial_loaded()) co_await dl::next_frame();
    if (dl::ads().show_interstitial()) ++Shown;
}

void Interstitial::on_destroy() { reklamObjesi = {}; }

DL_COMPONENT(Interstitial) {
    DL_REGISTER_FIELDS(INTERSTITIAL_FIELDS);
    t.op("InterstitialShowAds", &Interstitial::InterstitialShowAds);
    t.routine("ReklamiGoster", &Interstitial::ReklamiGoster);
}
