/*
 * Checks two separate things the level list does: it turns the stored number "TaskLock" into
 * hidden lock overlays, and a picked level into the one visible task panel. The overlays follow
 * the store while frames run, so those tests write the number and then step the world. The panels
 * change inside Task() or isTask(), so those tests call LevelSec() first and compare with no frame
 * in between. The fixture builds both lists in level order, which lets results be compared as
 * plain lists of indices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "garage/Levels.h"
#include "prefs/PreferenceStore.h"

#include "kit/Cases.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

namespace {

using Numbers = std::vector<int>;

class LevelsTest : public testing::Test {
protected:
    // Makes this store the current one before any Levels component exists, so the tests and the
    // component work on the same numbers.
    LevelsTest() { store.make_current(); }

    // `count` levels, each with a task panel and a lock overlay, all authored shown.
    void open(int count) {
        dl::Scene& scene = engine.reset_scene("Garage");
        levels = &scene.create_object("Levels").add_component<Levels>();
        for (int i = 0; i < count; ++i) {
            tasks.push_back(&scene.create_object("Task" + std::to_string(i)));
            locks.push_back(&scene.create_object("Lock" + std::to_string(i)));
            // Pushed in the same order as the raw pointers, so a position in tasks or locks is
            // also the level number.
            levels->Tasks.emplace_back(tasks.back());
            levels->Lockeds.emplace_back(locks.back());
        }
    }
    // Indices come out in ascending order, so a result can be compared directly with a literal
    // list; an empty list means that everything is hidden.
    static Numbers Shown(const std::vector<dl::GameObject*>& objects) {
        Numbers out;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->active_self()) out.push_back(static_cast<int>(i));
        return out;
    }

    dl::PreferenceStore store;
    dl::test::EngineWorld world;
    // A reference into the member above. Members are initialised in the order they are declared,
    // so world has to stay before engine, and log_capture before log.
    dl::Engine& engine = world.engine;
    Levels* levels = nullptr;
    std::vector<dl::GameObject*> tasks, locks;
    dl::test::LogCapture log_capture;
    std::vector<std::string>& log = log_capture.lines;
};

// ---- "TaskLock" unlocks that many levels from the first ----

struct LockCase : dl::test::Named {
    // Separates an absent key from a stored 0; both must lock every level.
    bool written;
    int task_lock;
    Numbers locked;
    std::size_t log_lines;
};

class LevelLocks : public LevelsTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocks, HideTheOverlaysOfTheUnlockedLevels) {
    const LockCase c = GetParam();
    if (c.written) store.set_int("TaskLock", c.task_lock);
    open(4);
    for (auto* lock : locks) lock->set_active(false);  // shown again by the first frame
    world.frames(5);
    EXPECT_EQ(Shown(locks), c.locked);
    // Five frames have run, so an expected count of 1 also proves that a bad number is not
    // reported again on each frame.
    EXPECT_EQ(log.size(), c.log_lines);
}

// Level i is locked when i is not below the number: with 2, levels 0 and 1 open while 2 and 3 stay
// locked. Outside 0 to 4 the number acts like the nearest end, -1 like 0 and 9 like 4, and is
// reported.
INSTANTIATE_TEST_SUITE_P(Table, LevelLocks, testing::Values(
    LockCase{{"AbsentLocksEveryLevel"}, false, 0, {0, 1, 2, 3}, 0},
    LockCase{{"ZeroLocksEveryLevel"}, true, 0, {0, 1, 2, 3}, 0},
    LockCase{{"TwoOpensTheFirstTwo"}, true, 2, {2, 3}, 0},
    LockCase{{"AllFour"}, true, 4, {}, 0},
    LockCase{{"NegativeLocksEveryLevelWithOneLine"}, true, -1, {0, 1, 2, 3}, 1},
    LockCase{{"TooLargeOpensEveryLevelWithOneLine"}, true, 9, {}, 1}),
    dl::test::case_name);

TEST_F(LevelsTest, AnEmptyEntryIsALevelWithoutOverlay) {
    open(2);
    // The insertion shifts the overlays by one: locks[0] now belongs to level 1 and locks[1] to
    // level 2. With two levels open, only locks[1] remains shown.
    levels->Lockeds.insert(levels->Lockeds.begin(), dl::Ref<dl::GameObject>());
    store.set_int("TaskLock", 2);
    world.frames();
    EXPECT_EQ(Shown(locks), (Numbers{1}));
    EXPECT_TRUE(log.empty());
}

TEST_F(LevelsTest, TheResetSwitchWrites0EveryFrame) {
    store.set_int("TaskLock", 3);
    open(4);
    levels->Reset = true;
    world.frames();
    EXPECT_EQ(store.get_int("TaskLock"), 0);
    EXPECT_EQ(Shown(locks).size(), 4u);
    // Writing the number again shows that the switch is not a single action at the start: the next
    // frame sets it back to 0.
    store.set_int("TaskLock", 3);
    world.frames();
    EXPECT_EQ(store.get_int("TaskLock"), 0);
}

TEST_F(LevelsTest, ALockedLevelRaisedInPlayOpensInTheNextFrame) {
    open(3);
    // With the key absent, this first frame locks all three levels; the later change is then
    // picked up without reopening the scene.
    world.frames();
    store.set_int("TaskLock", 1);
    world.frames();
    EXPECT_EQ(Shown(locks), (Numbers{1, 2}));
}

// ---- task panels ----

struct TaskCase : dl::test::Named {
    std::vector<int> picks;  // LevelSec calls before Task
    // Chooses between the two entry points, isTask() and Task(), which are expected to behave
    // alike.
    bool through_is_task;
    Numbers shown;
    std::size_t log_lines;
};

class TaskPanels : public LevelsTest, public testing::WithParamInterface<TaskCase> {};

TEST_P(TaskPanels, ShowThePanelOfThePickedLevel) {
    const TaskCase c = GetParam();
    open(3);
    world.frames();
    for (int pick : c.picks) levels->LevelSec(pick);
    if (c.through_is_task) levels->isTask();
    else levels->Task();
    // All panels start shown, so a single index here proves that the others were actively hidden.
    // A pick outside the list hides them all instead of keeping the previous panel.
    EXPECT_EQ(Shown(tasks), c.shown);
    EXPECT_EQ(log.size(), c.log_lines);
}

INSTANTIATE_TEST_SUITE_P(Table, TaskPanels, testing::Values(
    TaskCase{{"BeforeAnyPickLevel0"}, {}, false, {0}, 0},
    TaskCase{{"PickedLevel2"}, {2}, false, {2}, 0},
    TaskCase{{"TheLastPickCounts"}, {2, 1}, true, {1}, 0},
    TaskCase{{"ALevelPastTheListHidesEveryPanelWithOneLine"}, {7}, false, {}, 1},
    TaskCase{{"ANegativeLevelHidesEveryPanelWithOneLine"}, {-1}, true, {}, 1}),
    dl::test::case_name);

}  // namespace
