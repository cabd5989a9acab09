#pragma once
// The garage's modification tabs: one page per category, each opened and closed by its own tab.
// Opening a page closes the others; tapping the tab of the open page closes it.
#include <array>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "garage/ModificationCategories.h"

#define FEATURES_FIELDS(FIELD) \
    /* The pages, paint to glass. */ \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, ModificationPages, std::vector<dl::Ref<dl::GameObject>>(ModificationCategory::Count))

class Features final : public dl::Behaviour {
public:
    DL_FIELDS(FEATURES_FIELDS)

    // Tab buttons.
    void PaintsUI();
    void WheelsUI();
    void SpoilersUI();
    void NeonsUI();
    void HoodsUI();
    void RoofsUI();
    void GlassUI();

    bool PageOpen(int category) const { return Open[static_cast<std::size_t>(category)]; }

private:
    void Tab(int category);
    void Show(std::size_t page, bool on);

    // Page-open flags (Paints, Wheels, Spoilers, Neons, Hoods, Roofs, Glass).
    std::array<bool, ModificationCategory::Count> Open{};
};
