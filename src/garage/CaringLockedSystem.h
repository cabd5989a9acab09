#pragma once
// Sells cars in the garage. Every car has an ownership key, a price and a lock overlay shown
// while the car is not owned. The buy dialog names the car and confirms; the purchase itself runs
// in the next frame step, against the balance read at the end of the previous one. Cars 0, 1 and
// 2 are free: they are marked owned every time the garage starts. Sits beside MainMenu and
// follows its selected car.
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"

inline constexpr int kGarageCarSlots = 19;

#define CARING_LOCKED_SYSTEM_FIELDS(FIELD)                                                                  \
    /* One object per car; only the selected car's is shown. */                                             \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Nexting, std::vector<dl::Ref<dl::GameObject>>(kGarageCarSlots)) \
    /* The lock overlay of each car, shown while it is not owned. */                                       \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Lockeds, std::vector<dl::Ref<dl::GameObject>>(kGarageCarSlots)) \
    /* The ownership key of each car: 1 owned, 0 not. */                                                   \
    FIELD(std::vector<std::string>, Database, std::vector<std::string>(kGarageCarSlots))                    \
    FIELD(std::vector<int>, Prices, std::vector<int>(kGarageCarSlots, 0))                                   \
    /* 0 plays when a purchase succeeds, 1 when it is refused. */                                          \
    FIELD(std::vector<dl::Ref<dl::AudioSource>>, Audios, std::vector<dl::Ref<dl::AudioSource>>(2))          \
    FIELD(bool, Reset, false)

class CaringLockedSystem final : public dl::Behaviour {
public:
    DL_FIELDS(CARING_LOCKED_SYSTEM_FIELDS)

    // The buy dialog.
    void QueryChoice(int Choice);
    void Purchased();
    void NotPurchased();

    void start() override;
    void update() override;

    // The car the dialog is about and whether a confirmed purchase waits for the next frame.
    int PendingCar() const { return Secmek; }
    bool PurchasePending() const { return Purchase; }

private:
    void Buy();
    void LockDisplay();
    // The ownership key of car i, or nullptr (logged once) when the list has no such entry or
    // the entry names no key.
    const std::string* KeyOf(long long car);
    void Play(int sound);

    int Money = 0;
    int Secmek = 0;
    int Secilen = 0;
    bool Purchase = false;
};
