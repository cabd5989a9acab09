/*
 * Keeps at most one modification page flagged open. Each tab button hands its category to Tab,
 * which flips that category's flag and then either hides the page or closes the others and shows
 * it. Show touches the page objects, while Tab and the registered properties go by the flags.
 */
#include "garage/Features.h"

#include "core/Registry.h"

void Features::Show(std::size_t page, bool on) {
    // A short list or an empty entry shows nothing, but Tab still changes the flag.
    if (page < ModificationPages.size())
        if (auto* go = ModificationPages[page].get()) go->set_active(on);
}

void Features::Tab(int category) {
    const auto k = static_cast<std::size_t>(category);
    const bool was_open = Open[k];
    Open[k] = !Open[k];
    // The flag, not the page, says whether it was open: a page hidden from outside is only hidden again.
    if (was_open) return Show(k, false);
    // With Wheels (1) open, a tap on Neon (3) clears flag 1, hides page 1 and then shows page 3.
    for (std::size_t other = 0; other < Open.size(); ++other) {
        if (other == k) continue;
        Show(other, false);
        Open[other] = false;
    }
    Show(k, true);
}

void Features::PaintsUI() { Tab(ModificationCategory::Paint); }
void Features::WheelsUI() { Tab(ModificationCategory::Wheels); }
void Features::SpoilersUI() { Tab(ModificationCategory::Spoiler); }
void Features::NeonsUI() { Tab(ModificationCategory::Neon); }
void Features::HoodsUI() { Tab(ModificationCategory::Hood); }
void Features::RoofsUI() { Tab(ModificationCategory::Roof); }
void Features::GlassUI() { Tab(ModificationCategory::Glass); }

DL_COMPONENT(Features) {
    DL_REGISTER_FIELDS(FEATURES_FIELDS);
    // The page-open flags, for the console.
    constexpr const char* kFlags[ModificationCategory::Count] = {"Paints", "Wheels", "Spoilers", "Neons",
                                                                 "Hoods",  "Roofs",  "Glass"};
    // Capturing k by value gives each getter its own category after the loop has moved on.
    for (int k = 0; k < ModificationCategory::Count; ++k)
        t.property<bool>(kFlags[k], [k](const Features& f) { return f.PageOpen(k); }, nullptr);
    t.op("PaintsUI", &Features::PaintsUI);
    t.op("WheelsUI", &Features::WheelsUI);
    t.op("SpoilersUI", &Features::SpoilersUI);
    t.op("NeonsUI", &Features::NeonsUI);
    t.op("HoodsUI", &Features::HoodsUI);
    t.op("RoofsUI", &Features::RoofsUI);
    t.op("GlassUI", &Features::GlassUI);
}
