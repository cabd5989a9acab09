/*
 * Sells modification items from one pending choice, made of a category flag and an offer number.
 * QueryControl, QueryChoice and PurchaseSelected only store values; the next update reloads
 * ownership and balance in Refresh, settles the purchase in Buy and sets the overlays in
 * LockDisplay. A sale saves three things: the item's ownership, the new balance and the car's
 * chosen variant, whose key comes from the ModificationSelectedSystem reached through
 * Modifications. A refusal or a cancel clears the whole pending choice.
 */
#include "garage/ModificationLockedSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"
#include "garage/ModificationSelectedSystem.h"
#include "prefs/PreferenceStore.h"

namespace {

constexpr int kOwned = 1;
constexpr int kNotOwned = 0;
constexpr int kSoundBought = 0;
constexpr int kSoundRefused = 1;

// Balance minus price; a negative price from a bad edit cannot overflow the balance.
int Spend(int money, int price) {
    // A balance of 2147483647 and a price of -10 make 2147483657 in 64 bits, which the clamp
    // returns as 2147483647.
    const std::int64_t left = static_cast<std::int64_t>(money) - price;
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const std::string* ModificationLockedSystem::KeyOf(int item) {
    if (item >= 0 && static_cast<std::size_t>(item) < Database.size() && !Database[static_cast<std::size_t>(item)].empty())
        return &Database[static_cast<std::size_t>(item)];
    // The item number is part of the log tag, so each item without a key is reported on its own.
    dl::log_once(describe() + ".Database#" + std::to_string(item),
                 describe() + ".Database[" + std::to_string(item) + "]: no ownership key named; that item reads as not owned and cannot be sold");
    return nullptr;
}

void ModificationLockedSystem::start() {
    for (int i = 0; i < kModificationItems; ++i) {
        const std::string* key = KeyOf(i);
        // Refresh skips items without a key, so the value set here stays for them.
        LockedNumber[static_cast<std::size_t>(i)] = key ? dl::prefs().get_int(*key) : kNotOwned;
    }
    ClearCategory();
}

void ModificationLockedSystem::update() {
    // Refresh runs first so that Buy compares the price with the balance read in this frame.
    Refresh();
    if (Purchase) Buy();
    LockDisplay();
}

void ModificationLockedSystem::Refresh() {
    for (int i = 0; i < kModificationItems; ++i) {
        const std::string* key = KeyOf(i);
        if (!key) continue;
        // Cleared before the read below, so LockedNumber turns to 0 in the same pass.
        if (Reset) dl::prefs().set_int(*key, kNotOwned);
        LockedNumber[static_cast<std::size_t>(i)] = dl::prefs().get_int(*key);
    }
    // While the switch is on the balance is not read again.
    if (!Reset) Money = SavedKeys::read(SavedKeys::Cashing);
}

// Returns the first raised flag, or -1 when none is; QueryControl never leaves more than one
// raised.
int ModificationLockedSystem::Category() const {
    for (int k = 0; k < ModificationCategory::Count; ++k)
        if (Flags[static_cast<std::size_t>(k)]) return k;
    return -1;
}

void ModificationLockedSystem::Buy() {
    const int category = Category();
    if (category < 0) return;  // waits for a category
    // Lowered only once a category is known. The return above leaves the flag up, so update tries
    // again each frame until QueryControl names a category or the dialog cancels.
    Purchase = false;
    if (Choice < 0 || Choice >= kModificationOffers) return Refuse();
    // Spoiler (2) with offer 3 is item 5 x 2 + 3 = 13, and the variant saved for it further down
    // is 3 + 2 = 5.
    const int item = ModificationItem(category, Choice);
    const std::string* key = KeyOf(item);
    // The check on Choice keeps item within 0..34, so only the upper end has to be tested against
    // the list.
    const int* price = static_cast<std::size_t>(item) < Prices.size() ? &Prices[static_cast<std::size_t>(item)] : nullptr;
    auto* car = Modifications ? Modifications->get_component<ModificationSelectedSystem>() : nullptr;
    // An item the content cannot sell or save is refused like a short balance, so no money goes
    // for a look that would not stay.
    if (!car || car->KeyOf(category).empty()) {
        dl::log_once(describe() + ".Modifications", describe() + ".Modifications: no car with a ModificationSelectedSystem and its keys; purchases are refused");
        return Refuse();
    }
    // Every check comes before the first write, so a refusal leaves the store untouched. A balance
    // equal to the price is enough and leaves 0.
    if (!key || !price || Money < *price) return Refuse();
    auto* lock = static_cast<std::size_t>(item) < Lockeds.size() ? Lockeds[static_cast<std::size_t>(item)].get() : nullptr;
    if (lock) lock->set_active(false);
    dl::prefs().set_int(*key, kOwned);
    SavedKeys::write(SavedKeys::Cashing, Spend(Money, *price));
    dl::prefs().set_int(car->KeyOf(category), OfferVariant(Choice));
    Play(kSoundBought);
}

// Does what NotPurchaseSelected does and adds the refusal sound, so the dialog has to name
// category and offer again.
void ModificationLockedSystem::Refuse() {
    Play(kSoundRefused);
    Choice = 0;
    ClearCategory();
    Purchase = false;
}

void ModificationLockedSystem::LockDisplay() {
    for (std::size_t i = 0; i < Lockeds.size(); ++i) {
        auto* lock = Lockeds[i].get();
        // Tests the key here instead of calling KeyOf, so an overlay without a key keeps its state
        // and this loop logs nothing.
        if (!lock || i >= Database.size() || Database[i].empty()) continue;
        // Any other value leaves the overlay as it is.
        const int owned = dl::prefs().get_int(Database[i]);
        if (owned == kOwned) lock->set_active(false);
        else if (owned == kNotOwned) lock->set_active(true);
    }
}

void ModificationLockedSystem::ClearCategory() { Flags.fill(false); }

void ModificationLockedSystem::Play(int sound) {
    auto* source = static_cast<std::size_t>(sound) < Audios.size() ? Audios[static_cast<std::size_t>(sound)].get() : nullptr;
    if (source) source->play();
}

void ModificationLockedSystem::QueryControl(int LockQuery) {
    ClearCategory();
    // LockQuery counts from 1: 1 raises Paint (0) and 7 raises Glass (6). Any other number leaves
    // no category, and a confirmed purchase then waits.
    if (LockQuery >= 1 && LockQuery <= ModificationCategory::Count) Flags[static_cast<std::size_t>(LockQuery - 1)] = true;
}

void ModificationLockedSystem::QueryChoice(int _Choice) { Choice = _Choice; }

void ModificationLockedSystem::PurchaseSelected() { Purchase = true; }

void ModificationLockedSystem::NotPurchaseSelected() {
    Choice = 0;
    ClearCategory();
    Purchase = false;
}

// Bound in the scene; saving happens in the purchase itself.
void ModificationLockedSystem::DatabaseModifySave() {}

DL_COMPONENT(ModificationLockedSystem) {
    using M = ModificationLockedSystem;
    DL_REGISTER_FIELDS(MODIFICATION_LOCKED_SYSTEM_FIELDS);
    t.property<int>("Choice", [](const M& m) { return m.PendingChoice(); }, nullptr);
    t.property<bool>("Purchase", [](const M& m) { return m.PurchasePending(); }, nullptr);
    t.op("QueryControl", &M::QueryControl);
    t.op("QueryChoice", &M::QueryChoice);
    t.op("PurchaseSelected", &M::PurchaseSelected);
    t.op("NotPurchaseSelected", &M::NotPurchaseSelected);
    t.op("DatabaseModifySave", &M::DatabaseModifySave);
}
