/*
 * Swaps texts once, at start, and only when the saved language is 0.
 */
#include "data/Language.h"

#include "core/Checked.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"

void Language::start() {
    Number = SavedKeys::read(SavedKeys::Language);
    if (Number != 0) return;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        auto* label = Texts[i].get();
        if (!label) continue;
        // With three Texts and two Strings, index 2 has no entry and that label keeps its own
        // text.
        if (auto* text = dl::checked_at(Strings, static_cast<long long>(i), *this, "Strings")) label->text = *text;
    }
    for (auto& list : Dropdowns)
        if (dl::Dropdown* dropdown = list.get()) dropdown->use_alternative_options();
}

DL_COMPONENT(Language) {
    DL_REGISTER_FIELDS(LANGUAGE_FIELDS);
}
