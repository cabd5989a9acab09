#pragma once
// Sells one car's looks. Each of the 35 sold variants (variants 2..6 of the seven categories) is an
// item with an ownership key, a price and a lock overlay shown while it is not owned. The buy
// dialog names the category and the offer within it (offer c is variant c + 2) and confirms; the
// purchase runs in a following frame step, against the balance read in the one before, and also
// saves the bought variant as the car's choice through the car's ModificationSelectedSystem.
//
// A confirmed purchase with no category chosen waits, frame after frame, until one is chosen.
#include <array>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "garage/ModificationCategories.h"

#define MODIFICATION_LOCKED_SYSTEM_FIELDS(FIELD)                                                      \
    /* The lock overlay of each item, by item number. */                                              \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Lockeds)                                              \
    /* The ownership key of each item: 1 owned, 0 not. */                                             \
    FIELD(std::vector<std::string>, Database, std::vector<std::string>(kModificationItems))           \
    FIELD(std::vector<int>, Prices, std::vector<int>(kModificationItems, 0))                          \
    /* 0 plays when a purchase succeeds, 1 when it is refused. */                                     \
    FIELD(std::vector<dl::Ref<dl::AudioSource>>, Audios, std::vector<dl::Ref<dl::AudioSource>>(2))    \
    /* The car whose ModificationSelectedSystem keys a purchase writes. */                            \
    FIELD(dl::Ref<dl::GameObject>, Modifications)                                                     \
    FIELD(bool, Reset, false)

class ModificationLockedSystem final : public dl::Behaviour {
public:
    DL_FIELDS(MODIFICATION_LOCKED_SYSTEM_FIELDS)

    // Category tabs (1..7 choose category 0..6, anything else none), variant buttons and the buy
    // dialog.
    void QueryControl(int LockQuery);
    void QueryChoice(int _Choice);
    void PurchaseSelected();
    void NotPurchaseSelected();
    void DatabaseModifySave();

    void start() override;
    void update() override;

    // The dialog's state: the chosen category (-1 for none), the offer, a purchase waiting.
    int Category() const;
    int PendingChoice() const { return Choice; }
    bool PurchasePending() const { return Purchase; }
    int Owned(int item) const { return LockedNumber[static_cast<std::size_t>(item)]; }

private:
    void Refresh();
    void Buy();
    void Refuse();
    void LockDisplay();
    void ClearCategory();
    const std::string* KeyOf(int item);
    void Play(int sound);

    int Money = 0;
    int Choice = 0;
    // Category flags, paint to glass; at most one is true.
    std::array<bool, ModificationCategory::Count> Flags{};
    bool Purchase = false;
    std::array<int, kModificationItems> LockedNumber{};
};
