/*
 * Compares the saved balance with the price to pick a label colour; without a label, nothing is
 * read.
 */
#include "garage/PriceTag.h"

#include "core/Registry.h"
#include "data/SavedKeys.h"

void PriceTag::update() {
    auto* label = Label.get();
    if (!label) return;
    // The same comparison the purchase makes.
    label->color = SavedKeys::read(SavedKeys::Cashing) >= Price ? Affordable : TooDear;
}

DL_COMPONENT(PriceTag) {
    DL_REGISTER_FIELDS(PRICE_TAG_FIELDS);
}
