/*
 * Turns dialog taps into purchases that are settled in the frame step. QueryChoice stores a car
 * number and Purchased raises a flag; the next update passes both to Buy, which checks price, key
 * and balance before it saves ownership and the new balance. LockDisplay then reads the saved keys
 * again, so the store, not a member, decides which overlays show. Money and Secilen are refreshed
 * last in update, so Buy and the car panel work with the values of the frame before.
 */
#include "garage/CaringLockedSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Checked.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"
#include "garage/MainMenu.h"
#include "prefs/PreferenceStore.h"

namespace {

constexpr int kFreeCars = SavedKeys::FreeCars;
constexpr int kOwned = SavedKeys::CarOwned;
constexpr int kNotOwned = 0;
constexpr int kSoundBought = 0;
constexpr int kSoundRefused = 1;

// Balance minus price; a negative price from a bad edit cannot overflow the balance.
int Spend(int money, int price) {
    // Subtracting in 64 bits keeps the true result until the clamp: 2147483647 minus a price of -1
    // is 2147483648, which comes back as 2147483647.
    const std::int64_t left = static_cast<std::int64_t>(money) - price;
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Show(dl::Ref<dl::GameObject>* slot, bool on) {
    if (slot && *slot) (*slot)->set_active(on);
}

}  // namespace

const std::string* CaringLockedSystem::KeyOf(long long car) {
    const std::string* key = dl::checked_at(Database, car, *this, "Database");
    if (key && key->empty()) {
        dl::log_once(describe() + ".Database#empty", describe() + ".Database[" + std::to_string(car) +
                                                         "]: no ownership key named; that car is skipped");
        return nullptr;
    }
    return key;
}

void CaringLockedSystem::start() {
    // Reset clears these keys with all the others; this loop marks the free cars owned again at
    // the next start.
    for (int car = 0; car < kFreeCars; ++car)
        if (const std::string* key = KeyOf(car)) dl::prefs().set_int(*key, kOwned);
}

void CaringLockedSystem::update() {
    if (Reset)
        for (const std::string& key : Database)
            if (!key.empty()) dl::prefs().set_int(key, kNotOwned);
    // Buy comes before LockDisplay, so a car sold in this frame is already drawn without its lock.
    if (Purchase) Buy();
    LockDisplay();
    Money = SavedKeys::read(SavedKeys::Cashing);
    if (auto* menu = get_component<MainMenu>()) Secilen = menu->Counting1;
}

void CaringLockedSystem::Buy() {
    // Lowered before any check, so every way out of Buy uses up the confirmation and one tap is
    // tried once.
    Purchase = false;
    const int* price = dl::checked_at(Prices, Secmek, *this, "Prices");
    const std::string* key = KeyOf(Secmek);
    // A car without a price or a key cannot be sold: refused as if the money were short, so no
    // money goes for nothing.
    if (!price || !key || Money < *price) {
        Play(kSoundRefused);
        Secmek = 0;
        return;
    }
    Show(dl::checked_at(Lockeds, Secmek, *this, "Lockeds"), false);
    dl::prefs().set_int(*key, kOwned);
    // With 5000 held and a price of 3000 this saves 2000; Money keeps 5000 until update reads the
    // balance again.
    SavedKeys::write(SavedKeys::Cashing, Spend(Money, *price));
    Play(kSoundBought);
}

void CaringLockedSystem::LockDisplay() {
    for (std::size_t i = 0; i < Lockeds.size(); ++i) {
        const std::string* key = KeyOf(static_cast<long long>(i));
        if (!key) continue;
        // Any other value leaves the overlay as it is.
        const int owned = dl::prefs().get_int(*key);
        if (owned == kOwned) Show(&Lockeds[i], false);
        else if (owned == kNotOwned) Show(&Lockeds[i], true);
    }
    // Hiding every panel first means a new selection leaves no old one behind; a Secilen past the
    // list shows none.
    for (auto& panel : Nexting) Show(&panel, false);
    Show(dl::checked_at(Nexting, Secilen, *this, "Nexting"), true);
}

void CaringLockedSystem::Play(int sound) {
    auto* slot = dl::checked_at(Audios, sound, *this, "Audios");
    if (slot && *slot) (*slot)->play();
}

void CaringLockedSystem::QueryChoice(int Choice) { Secmek = Choice; }

void CaringLockedSystem::Purchased() { Purchase = true; }

void CaringLockedSystem::NotPurchased() {
    Secmek = 0;
    Purchase = false;
}

DL_COMPONENT(CaringLockedSystem) {
    DL_REGISTER_FIELDS(CARING_LOCKED_SYSTEM_FIELDS);
    t.op("QueryChoice", &CaringLockedSystem::QueryChoice);
    t.op("Purchased", &CaringLockedSystem::Purchased);
    t.op("NotPurchased", &CaringLockedSystem::NotPurchased);
}
