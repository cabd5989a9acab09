#include "flow/Banners.h"

#include "core/Registry.h"

template <dl::BannerPosition Position>
void Banner<Position>::start() {
    // The banner starts hidden; the frame step below decides from the flag.
    dl::ads().hide_banner(Position);
    Made = true;
}

// Told every frame, changed or not: another component may have shown or hidden it meanwhile.
template <dl::BannerPosition Position>
void Banner<Position>::update() {
    if (reklamDurumu)
        dl::ads().show_banner(Position);
    else
        dl::ads().hide_banner(Position);
}

template <dl::BannerPosition Position>
void Banner<Position>::on_destroy() {
    if (Made) dl::ads().hide_banner(Position);
    Made = false;
}

template class Banner<dl::BannerPosition::Top>;
template class Banner<dl::BannerPosition::Bottom>;

DL_COMPONENT(BannerTop) { DL_REGISTER_FIELDS(BANNER_FIELDS); }
DL_COMPONENT(BannerBottom) { DL_REGISTER_FIELDS(BANNER_FIELDS); }
