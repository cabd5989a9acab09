/*
 * Redraws the lock overlays from the saved count every frame and switches task panels on request.
 * LevelSec only remembers a level and Task or isTask shows its panel, so the pick has to come
 * first.
 */
#include "garage/Levels.h"

#include <algorithm>
#include <string>

#include "core/Checked.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/SavedKeys.h"

void Levels::update() {
    // Written before the read below, so the overlays lock in the same frame.
    if (Reset) SavedKeys::write(SavedKeys::TaskLock, 0);
    Value = SavedKeys::read(SavedKeys::TaskLock);
    for (auto& lock : Lockeds)
        if (lock) lock->set_active(true);
    const int count = static_cast<int>(Lockeds.size());
    // A count below zero unlocks nothing and one above the list unlocks every level; either is
    // said once, since the store holds something no level list explains.
    if (Value < 0 || Value > count)
        dl::log_once(describe() + ".TaskLock", describe() + ": \"" + std::string(SavedKeys::TaskLock.name) + "\" is " +
                                                   std::to_string(Value) + " for " + std::to_string(count) +
                                                   " levels; " + (Value < 0 ? "every level stays locked" : "every level is open"));
    // For 10 overlays, a count of 3 hides entries 0 to 2, 12 hides all ten and -1 hides none.
    const int unlocked = std::clamp(Value, 0, count);
    for (int i = 0; i < unlocked; ++i)
        if (auto& lock = Lockeds[static_cast<std::size_t>(i)]) lock->set_active(false);
}

void Levels::LevelSec(int Sechangi) { Level = Sechangi; }

void Levels::Task() {
    for (auto& panel : Tasks)
        if (panel) panel->set_active(false);
    // The old panel is hidden by now, so a level without a panel leaves none showing.
    auto* panel = dl::checked_at(Tasks, Level, *this, "Tasks");
    if (panel && *panel) (*panel)->set_active(true);
}

void Levels::isTask() { Task(); }

DL_COMPONENT(Levels) {
    DL_REGISTER_FIELDS(LEVELS_FIELDS);
    t.op("LevelSec", &Levels::LevelSec);
    t.op("Task", &Levels::Task);
    t.op("isTask", &Levels::isTask);
}
