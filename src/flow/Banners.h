#pragma once
// The top and bottom banners. Each shows or hides its banner every frame from one flag, which the
// ad director writes; the banner itself comes from the advertising service (house ads here).
#include <string>

#include "core/Component.h"
#include "core/FieldList.h"
#include "services/AdvertisingService.h"

#define BANNER_FIELDS(FIELD)                                 \
    /* The provider's ad unit; house ads do not need one. */ \
    FIELD(std::string, ApplicationID)                        \
    /* True: the banner is to be shown. */                   \
    FIELD(bool, reklamDurumu, false)

template <dl::BannerPosition Position>
class Banner final : public dl::Behaviour {
public:
    DL_FIELDS(BANNER_FIELDS)

    void start() override;
    void update() override;
    void on_destroy() override;

    bool made() const { return Made; }

private:
    bool Made = false;
};

using BannerTop = Banner<dl::BannerPosition::Top>;
using BannerBottom = Banner<dl::BannerPosition::Bottom>;
