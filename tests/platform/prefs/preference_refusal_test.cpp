// Stores the game cannot use but must not harm: they are refused with one line and left exactly
// as they were, so the player's values are still there once the cause is put right.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>

#include "prefs/PreferenceStore.h"
#include "prefs_test_support.h"
#include "sqlite_fixtures.h"
#include "unprivileged.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// A store this game wrote, holding the player's money.
void saved_store(const fs::path& dir) {
    // No flush here: the value is saved when the store is destroyed at the end of this function,
    // and the cases that later expect 571 depend on it.
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir));
    store.set_int("Cashing", 571);
}

// The same, but the game was killed after saving: its -wal and -shm files still lie beside it.
void crashed_store(const fs::path& dir) {
    // SQLite normally removes the -wal file when the last connection closes, so the crash is
    // played by a child process that ends without closing anything.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store;
        // An assertion here would record its failure only in the child's copy of the test state,
        // so the exit code carries it to the parent.
        if (!store.open(dir)) _exit(2);
        store.set_int("Cashing", 571);
        // _exit runs no destructors, so the value has to be saved explicitly before it.
        store.flush();
        _exit(0);  // no close: the journal files stay
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(dir / "prefs.sqlite-wal"));
    ASSERT_TRUE(fs::exists(dir / "prefs.sqlite-shm"));
}

void set_mode(const fs::path& path, fs::perms mode) { fs::permissions(path, mode); }

// Every file in the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::read_file(entry.path());
    return files;
}

struct RefusalCase {
    const char* name;
    void (*make)(const fs::path& dir);
    void (*lock_down)(const fs::path& dir);  // takes permissions away; null when none are needed
    const char* says;                        // part of the one line
    // False does not mean the value is absent: NewerVersion does hold 571, but a store that is
    // refused whatever its permissions cannot be reopened to check it.
    bool holds_cashing;                      // the fixture saved Cashing = 571
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedStore : public testing::TestWithParam<RefusalCase> {
protected:
    test::TempDir dir;
    test::LogCapture log;
};

// A case builds its store, records the bytes, takes permissions away if needed, and lets a
// PreferenceStore try to open it. The bytes are compared after that store is destroyed, so a write
// made on closing would show too.
TEST_P(RefusedStore, IsReportedInOneLineAndLeftAsItWas) {
    const RefusalCase c = GetParam();
    // Held in an optional so it can be ended before the files are compared; its destructor also
    // restores the root ids on an early return.
    std::optional<test::Unprivileged> user;
    if (c.lock_down != nullptr) {
        // This comes before make, so the unprivileged user owns the files it creates and may
        // change their modes.
        user.emplace(dir.path());
        if (!user->why_not().empty()) GTEST_SKIP() << "needs permission bits to hold: " << user->why_not();
    }
    c.make(dir.path());
    // A failed ASSERT inside a fixture function leaves only that function, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    const auto before = snapshot(dir.path());
    log.lines.clear();
    if (c.lock_down != nullptr) c.lock_down(dir.path());

    {
        PreferenceStore store;
        EXPECT_FALSE(store.open(dir.path()));
        EXPECT_FALSE(store.is_persistent());
        EXPECT_EQ(store.get_int("Cashing"), 0);
        store.set_int("Cashing", 1);  // memory only: must never reach the file
    }

    // The message is built only on failure: then there are either no lines or at least two, so
    // index 1 exists and shows the surplus line.
    ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[1]);
    const std::string& line = log.lines[0];
    EXPECT_TRUE(line.starts_with("prefs: ")) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("; left untouched, so nothing can be saved")) << line;

    // Put the permissions right again: every byte is as it was, and nothing was moved aside.
    user.reset();
    // The ids are restored first, then the modes: a file may be unreadable until this call, and
    // snapshot must read it.
    test::TempDir::make_writable(dir.path());
    auto after = snapshot(dir.path());
    for (const auto& [name, bytes] : before) {
        if (name.ends_with("-shm")) continue;  // SQLite's shared index of the journal, rebuilt at will
        EXPECT_TRUE(after[name] == bytes) << name << " changed";
    }
    EXPECT_TRUE(test::moved_aside(dir.path()).empty());
    if (c.holds_cashing) {
        // Opening works once the cause is gone, and 571 rather than 1 shows that the refused
        // store's write stayed in memory.
        PreferenceStore reopened;
        ASSERT_TRUE(reopened.open(dir.path()));
        EXPECT_EQ(reopened.get_int("Cashing"), 571);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedStore,
    testing::Values(
        RefusalCase{"ReadOnlyFile", saved_store,
                    [](const fs::path& d) { set_mode(d / "prefs.sqlite", fs::perms::owner_read); },
                    "prefs.sqlite is read-only", true},
        RefusalCase{"ReadOnlyFolderWithJournalFiles", crashed_store,
                    [](const fs::path& d) { set_mode(d, fs::perms::owner_read | fs::perms::owner_exec); },
                    "is not writable (Permission denied)", true},
        RefusalCase{"ReadOnlyFolderAndFilesAfterACrash", crashed_store,
                    [](const fs::path& d) {
                        for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
                            set_mode(d / f, fs::perms::owner_read);
                        // Execute stays so that paths inside the folder still resolve; without
                        // write, no file can be created, renamed or deleted there.
                        set_mode(d, fs::perms::owner_read | fs::perms::owner_exec);
                    },
                    "is not writable (Permission denied)", true},
        RefusalCase{"UnreadableFile", saved_store,
                    [](const fs::path& d) { set_mode(d / "prefs.sqlite", fs::perms::none); },
                    "prefs.sqlite could not be opened (Permission denied)", true},
        RefusalCase{"NewerVersion",
                    [](const fs::path& d) {
                        // These columns are not the usual key, type and value either, yet the
                        // expected line speaks of the version, so the version must be judged
                        // before the columns.
                        test::make_database(d / "prefs.sqlite",
                                            "PRAGMA user_version = 2;"
                                            "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value ANY, changed INTEGER);"
                                            "INSERT INTO prefs VALUES ('Cashing', 1, 571, 0)");
                    },
                    nullptr, "was written by a newer version (store version 2; this one reads up to 1)", false},
        RefusalCase{"NewerVersionWithAJournalLeftByACrash",
                    [](const fs::path& d) {
                        crashed_store(d);
                        // Its newer version stamped the file, and its journal still holds frames.
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open((d / "prefs.sqlite").c_str(), &db), SQLITE_OK);
                        // Closing the last connection would otherwise checkpoint the journal into
                        // the file and delete it.
                        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
                        sqlite3_close(db);
                        // In WAL mode the new version number is committed to the journal, so the
                        // main file alone may still show the old one; the store must read 7
                        // through the journal.
                        ASSERT_GT(fs::file_size(d / "prefs.sqlite-wal"), 0u);
                    },
                    nullptr, "newer version (store version 7;", false},
        RefusalCase{"ViewInsteadOfTheTable",
                    [](const fs::path& d) {
                        // The view offers the columns key, type and value just as a real table
                        // would, so only the kind of object gives it away.
                        test::make_database(d / "prefs.sqlite",
                                            "CREATE TABLE saved (key TEXT PRIMARY KEY, type TEXT, value);"
                                            "INSERT INTO saved VALUES ('Cashing', 'int', 571);"
                                            "CREATE VIEW prefs AS SELECT * FROM saved");
                    },
                    nullptr, "holds a view named \"prefs\"", false},
        RefusalCase{"TableWithOtherColumns",
                    [](const fs::path& d) {
                        test::make_database(d / "prefs.sqlite", "CREATE TABLE prefs (name TEXT, amount REAL)");
                    },
                    nullptr, "has a prefs table without the column \"key\"", false},
        RefusalCase{"KeyNotUnique",
                    [](const fs::path& d) {
                        // The columns are all there, but without a primary key or unique
                        // constraint two rows could share one key.
                        test::make_database(d / "prefs.sqlite", "CREATE TABLE prefs (key TEXT, type TEXT, value)");
                    },
                    nullptr, "has a prefs table this version cannot use (", false},
        RefusalCase{"SomeOtherDatabase",
                    [](const fs::path& d) {
                        test::make_database(d / "prefs.sqlite", "CREATE TABLE scores (name TEXT, points INTEGER)");
                    },
                    nullptr, "is a database without a table of saved values", false}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// What the first release wrote: the same table, without a version stamp (user_version 0).
constexpr const char* first_release_store =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float')), value ANY) STRICT;"
    "PRAGMA journal_mode=WAL;"
    "INSERT INTO prefs VALUES ('Cashing', 'int', 571), ('Music', 'float', 0.5), ('Playing', 'int', 2)";

TEST(StoreVersion, AStoreFromBeforeVersionsKeepsItsValuesAndIsStamped) {
    test::TempDir dir;
    test::LogCapture log;
    const fs::path file = dir / "prefs.sqlite";
    test::make_database(file, first_release_store);
    ASSERT_EQ(test::user_version(file), 0);
    {
        PreferenceStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.get_int("Cashing"), 571);
        EXPECT_EQ(store.get_float("Music"), 0.5f);
        EXPECT_EQ(store.get_int("Playing"), 2);
        store.set_int("Cashing", 600);
    }
    // Checked after the store is destroyed, through a second connection, so both numbers come from
    // the file and not from memory.
    EXPECT_EQ(test::user_version(file), 1);
    EXPECT_EQ(test::committed_value(file, "Cashing"), 600);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(test::moved_aside(dir.path()).empty());
}

TEST(StoreVersion, AFreshStoreIsStampedWithTheCurrentVersion) {
    test::TempDir dir;
    { PreferenceStore store; ASSERT_TRUE(store.open(dir.path())); }
    // No value was set, so the stamp does not depend on anything being saved.
    EXPECT_EQ(test::user_version(dir / "prefs.sqlite"), 1);
}

}  // namespace
}  // namespace dl
