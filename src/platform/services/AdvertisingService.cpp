/*
 * Keeps the process-wide service in a function-local static, built on first use.
 */
#include "services/AdvertisingService.h"

#include "services/HouseAds.h"

namespace dl {
namespace {
std::unique_ptr<AdvertisingService>& current() {
    static std::unique_ptr<AdvertisingService> service = std::make_unique<HouseAds>();
    return service;
}
}  // namespace

AdvertisingService& ads() { return *current(); }

std::unique_ptr<AdvertisingService> set_ads(std::unique_ptr<AdvertisingService> service) {
    if (!service) service = std::make_unique<HouseAds>();
    // Ownership passes to the caller, so references from ads() to the old service last while the
    // caller keeps it.
    std::unique_ptr<AdvertisingService> old = std::move(current());
    current() = std::move(service);
    return old;
}

}  // namespace dl
