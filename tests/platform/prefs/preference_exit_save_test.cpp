// The save at exit: it waits out another program that holds the file for a moment, and when the
// file stays locked it says plainly what was lost instead of claiming the values are kept.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "prefs/PreferenceStore.h"
#include "prefs_test_support.h"
#include "sqlite_fixtures.h"

namespace dl {
namespace {

using namespace std::chrono_literals;

class ExitSave : public testing::Test {
protected:
    ExitSave() {
        EXPECT_TRUE(store.open(dir.path()));
        store.set_int("Cashing", 5);
        store.flush();
    }
    std::filesystem::path file() const { return dir / "prefs.sqlite"; }

    test::TempDir dir;
    test::LogCapture log;
    PreferenceStore store;
};

TEST_F(ExitSave, WaitsOutAnotherProgramHoldingTheFileForAMoment) {
    std::promise<void> locked;
    std::thread other([&] {
        test::WriteLock lock(file());
        locked.set_value();
        std::this_thread::sleep_for(300ms);
    });
    locked.get_future().wait();
    store.set_int("Cashing", 6);
    const bool saved = store.save_before_exit();
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(test::committed_value(file(), "Cashing"), 6);
    EXPECT_EQ(store.dirty_count(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ExitSave, AFileLockedLongerThanItsPatienceFailsAndSaysWhatIsLost) {
    test::WriteLock lock(file());
    store.set_int("Cashing", 6);
    store.set_float("Music", 0.5f);
    EXPECT_FALSE(store.save_before_exit(200ms));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("prefs: the last changes could not be saved to " + file().string() +
                                         " (database is locked); lost: \"Cashing\", \"Music\""))
        << log.lines[0];
    EXPECT_EQ(test::committed_value(file(), "Cashing"), 5);
    // The values stay readable for the rest of the run, and nothing claims to save them later.
    EXPECT_EQ(store.get_int("Cashing"), 6);
    EXPECT_FALSE(store.is_persistent());
    lock.release();
    store.flush();
    EXPECT_EQ(test::committed_value(file(), "Cashing"), 5);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ExitSave, ManyLostKeysAreNamedUpToFive) {
    test::WriteLock lock(file());
    for (int i = 0; i < 8; ++i) store.set_int("Key " + std::to_string(i), i + 1);
    EXPECT_FALSE(store.save_before_exit(0ms));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].ends_with("lost: \"Key 0\", \"Key 1\", \"Key 2\", \"Key 3\", \"Key 4\" and 3 more"))
        << log.lines[0];
}

TEST_F(ExitSave, NothingChangedIsASuccessEvenWhileLocked) {
    test::WriteLock lock(file());
    EXPECT_TRUE(store.save_before_exit(0ms));
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace dl
