#pragma once
// The garage's level list: a lock overlay on every level not unlocked yet, and the task panel of
// the level the player picked. Progress is one count in "TaskLock": that many levels, counted from
// the first, are unlocked. The map buttons load the level; this component does not.
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"

#define LEVELS_FIELDS(FIELD)                                                            \
    /* One task panel per level, by level number. */                                    \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Tasks)                                  \
    /* The lock overlay of each level, in level order; an empty entry has no overlay. */ \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Lockeds)                                \
    FIELD(bool, Reset, false)

class Levels final : public dl::Behaviour {
public:
    DL_FIELDS(LEVELS_FIELDS)

    // Level buttons.
    void LevelSec(int Sechangi);
    void Task();
    void isTask();

    void update() override;

    int PickedLevel() const { return Level; }

private:
    int Level = 0;
    int Value = 0;
};
