#pragma once
// The garage's seven kinds of looks and how their variants are numbered. Every car has seven
// variants of each; variants 0 and 1 are free, 2..6 are sold. A sold variant is one of 35 items:
// item = 5 x category + (variant - 2), the numbering of the purchase lists and their keys.
namespace ModificationCategory {
inline constexpr int Paint = 0;
inline constexpr int Wheels = 1;
inline constexpr int Spoiler = 2;
inline constexpr int Neon = 3;
inline constexpr int Hood = 4;
inline constexpr int Roof = 5;
inline constexpr int Glass = 6;
inline constexpr int Count = 7;
}  // namespace ModificationCategory

inline constexpr int kModificationVariants = 7;
inline constexpr int kFreeModificationVariants = 2;
// Sold variants per category, the offers 0..4 of the buy dialog.
inline constexpr int kModificationOffers = kModificationVariants - kFreeModificationVariants;
inline constexpr int kModificationItems = ModificationCategory::Count * kModificationOffers;

constexpr int ModificationItem(int category, int offer) { return kModificationOffers * category + offer; }
constexpr int OfferVariant(int offer) { return offer + kFreeModificationVariants; }
