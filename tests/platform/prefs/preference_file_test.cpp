/*
 * Tests how PreferenceStore keeps whole numbers and floats in prefs.sqlite: what survives a
 * reopen, how often it commits, and what it does with a locked, damaged or unusable file. Values
 * set are held in memory until flush, end_frame or the store's destructor writes them, so tests
 * that depend on the closing save put the store in an inner block. committed_value looks at the
 * file apart from the store's own getters, and the captured log lines show whether a problem was
 * reported once, not at all or repeatedly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <cctype>
#include <optional>
#include <utility>

#include "prefs/PreferenceStore.h"
#include "prefs_test_support.h"
#include "sqlite_fixtures.h"

#include "kit/Cases.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using test::committed_value;
using test::make_database;
using test::moved_aside;

// Splits "prefs: prefs.sqlite could not be opened (<message>); moved aside to <name>, starting
// fresh" into the message and the name, the name being prefs.sqlite.corrupt-YYYYMMDDTHHMMSS.
std::optional<std::pair<std::string, std::string>> parse_moved_aside_line(std::string_view line) {
    constexpr std::string_view head = "prefs: prefs.sqlite could not be opened (";
    constexpr std::string_view middle = "); moved aside to ";
    constexpr std::string_view tail = ", starting fresh";
    constexpr std::string_view name_head = "prefs.sqlite.corrupt-";
    if (!line.starts_with(head) || !line.ends_with(tail)) return std::nullopt;
    // Searches from the end because the message is SQLite's own text; the last match is the one
    // right before the file name.
    const auto split = line.rfind(middle);
    // A split inside the head would make the unsigned subtraction below wrap round to a huge
    // length.
    if (split == std::string_view::npos || split < head.size()) return std::nullopt;
    const std::string_view message = line.substr(head.size(), split - head.size());
    const auto name_at = split + middle.size();
    const std::string_view name = line.substr(name_at, line.size() - tail.size() - name_at);
    if (message.empty() || !name.starts_with(name_head)) return std::nullopt;
    const std::string_view stamp = name.substr(name_head.size());
    // Eight digits for the date, the T at index 8 and six digits for the time make 15 characters.
    if (stamp.size() != 15 || stamp[8] != 'T') return std::nullopt;
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return std::nullopt;
    }
    // Copies the text, as the views point into the caller's line.
    return std::pair{std::string(message), std::string(name)};
}

// Stores are locals of the test bodies, so they are destroyed, and make their last save, while the
// folder and the log capture still exist.
class PreferenceFileTest : public testing::Test {
protected:
    test::TempDir dir;
    test::LogCapture log;
    fs::path file() const { return dir / "prefs.sqlite"; }
};

TEST_F(PreferenceFileTest, ValuesSurviveCloseAndReopen) {
    {
        PreferenceStore store;
        // The test makes neither folder level itself, so open has to create both.
        ASSERT_TRUE(store.open(dir / "nested" / "data"));
        store.set_int("Cashing", 571);
        store.set_int("Color Correction", 1);
        store.set_float("UpDowning 0", -0.096f);
        store.set_float("Music", 1.0f);
        store.set_int("Extreme", std::numeric_limits<int>::min());
        // No flush: the destructor saves.
    }
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir / "nested" / "data"));
    EXPECT_EQ(store.get_int("Cashing"), 571);
    EXPECT_EQ(store.get_int("Color Correction"), 1);
    // Compared exactly: -0.096 has no exact binary form, so a round trip through shortened text
    // could change it.
    EXPECT_EQ(store.get_float("UpDowning 0"), -0.096f);
    EXPECT_EQ(store.get_float("Music"), 1.0f);
    EXPECT_EQ(store.get_int("Extreme"), std::numeric_limits<int>::min());
    // Music was stored as a float; asking for it as an int gives the default 0, not a converted 1.
    EXPECT_EQ(store.get_int("Music"), 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceFileTest, WritesMadeBeforeOpenAreSavedIntoTheFile) {
    {
        PreferenceStore seed;
        ASSERT_TRUE(seed.open(dir.path()));
        seed.set_int("Cashing", 10);
        seed.set_int("Playing", 2);
    }
    {
        PreferenceStore store;
        // Set while no file is open. On opening, this 99 must win over the 10 in the file, while
        // Playing, which was not touched, is loaded from it.
        store.set_int("Cashing", 99);
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.get_int("Cashing"), 99);
        EXPECT_EQ(store.get_int("Playing"), 2);
    }
    // Read after the block, once the destructor has saved.
    EXPECT_EQ(committed_value(file(), "Cashing"), 99);
}

TEST_F(PreferenceFileTest, FlushCommitsAtOnceAndOnlyWhenSomethingChanged) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    // Nothing has been set yet, so this flush must not count as a commit.
    store.flush();
    EXPECT_EQ(store.commit_count(), 0u);

    store.set_int("Cashing", 1234);
    store.flush();
    EXPECT_EQ(store.commit_count(), 1u);
    EXPECT_EQ(committed_value(file(), "Cashing"), 1234);

    // Setting the value it already has leaves nothing to save, so the count stays at 1.
    store.set_int("Cashing", 1234);
    store.flush();
    EXPECT_EQ(store.commit_count(), 1u);
}

TEST_F(PreferenceFileTest, EndFrameCommitsAtMostTwiceASecond) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("Cashing", 1);
    // The first change is committed straight away, even at time 0, since there is no earlier
    // commit to keep a distance from.
    store.end_frame(0.0);
    EXPECT_EQ(store.commit_count(), 1u);
    EXPECT_EQ(committed_value(file(), "Cashing"), 1);

    store.set_int("Cashing", 2);
    store.end_frame(0.49);
    EXPECT_EQ(store.commit_count(), 1u);
    EXPECT_EQ(committed_value(file(), "Cashing"), 1);
    // Exactly half a second after the last commit is enough; 0.49 was not. The change made before
    // 0.49 waited in memory and needs no second set.
    store.end_frame(0.5);
    EXPECT_EQ(store.commit_count(), 2u);
    EXPECT_EQ(committed_value(file(), "Cashing"), 2);
}

TEST_F(PreferenceFileTest, SameValueEveryFrameCommitsOnlyTheFirstWrite) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    for (int frame = 0; frame < 10000; ++frame) {
        store.set_int("Distance", 1000);
        store.set_float("Music", 0.75f);
        store.end_frame(frame / 60.0);
    }
    // The loop covers about 166 seconds, so if equal values counted as changes there would be
    // hundreds of commits.
    EXPECT_EQ(store.commit_count(), 1u);
}

TEST_F(PreferenceFileTest, ChangingValuesEveryFrameCommitTwiceASecond) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    constexpr int frames = 600;  // 10 s at 60 fps
    for (int frame = 0; frame < frames; ++frame) {
        store.set_int("Cashing", frame);
        store.set_float("UpDowning 1", frame * 0.001f);
        store.end_frame(frame / 60.0);
    }
    // Commits fall on frames 0, 30, 60 and so on up to 570, which makes 20. The margin of one
    // either way allows for rounding in frame / 60.0.
    EXPECT_GE(store.commit_count(), 19u);
    EXPECT_LE(store.commit_count(), 21u);
    // The frames after the last timed commit are still only in memory, so the final value, 599,
    // needs a flush to reach the file.
    store.flush();
    EXPECT_EQ(committed_value(file(), "Cashing"), frames - 1);
}

TEST_F(PreferenceFileTest, FailedCommitKeepsTheValuesAndRetries) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("Cashing", 5);
    // Gives the file a committed value and brings the count to 1 before the lock is taken.
    store.flush();

    // Another connection holding the write lock makes our commits fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.set_int("Cashing", 6);
    store.flush();
    // The times lie far more than half a second apart, so the commit limit cannot be what holds
    // these saves back.
    store.end_frame(100.0);
    store.end_frame(200.0);
    EXPECT_EQ(store.commit_count(), 1u);
    EXPECT_EQ(store.dirty_count(), 1u);
    EXPECT_EQ(store.get_int("Cashing"), 6);
    // The flush and both end_frame calls ran under the lock, yet the failure is reported once
    // rather than on each try.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("prefs: saving to prefs.sqlite failed (")) << log.lines[0];

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No value is set again: the change still marked as unsaved is enough for end_frame to write
    // it once the lock is gone.
    store.end_frame(300.0);
    EXPECT_EQ(store.commit_count(), 2u);
    EXPECT_EQ(store.dirty_count(), 0u);
    EXPECT_EQ(committed_value(file(), "Cashing"), 6);
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything. The
// message is compared in full with the one in the log line.
struct DamageCase : dl::test::Named {
    void (*make)(const fs::path& file);
    const char* sqlite_message;
    bool with_stale_journal;     // a -wal file lies beside it, to be moved along
};

// The base fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DamagedFile : public PreferenceFileTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideWithOneLineAndAFreshStoreStarts) {
    const DamageCase c = GetParam();
    c.make(file());
    if (c.with_stale_journal) test::write_file(dir / "prefs.sqlite-wal", "stale journal");
    // Taken before the store opens the file, to prove later that the damaged bytes were moved and
    // not altered.
    const std::string original = test::read_file(file());
    {
        PreferenceStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(store.is_persistent());
        // The MalformedPages file was made with Cashing at 571, so reading 0 shows that nothing is
        // carried over from the damaged file.
        EXPECT_EQ(store.get_int("Cashing"), 0);
        store.set_int("Cashing", 571);
    }

    ASSERT_EQ(log.lines.size(), 1u);
    const auto parsed = parse_moved_aside_line(log.lines[0]);
    ASSERT_TRUE(parsed) << log.lines[0];
    const auto& [message, aside_name] = *parsed;
    EXPECT_EQ(message, c.sqlite_message);
    const fs::path aside = dir / aside_name;
    // Compared inside EXPECT_TRUE so that a failure prints this message and not the raw bytes of
    // both files.
    EXPECT_TRUE(test::read_file(aside) == original) << "the moved-aside file differs from the damaged one";
    if (c.with_stale_journal) {
        // The journal takes the moved file's new name plus -wal, so the two stay a pair and the
        // fresh database does not find a stale journal beside it.
        EXPECT_EQ(test::read_file(dir / (aside_name + "-wal")), "stale journal");
    }

    // A second opening finds the saved value and adds no log line, so the file that replaced the
    // damaged one is a sound database.
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_EQ(reopened.get_int("Cashing"), 571);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path& f) {
                       std::string bytes(8192, '\0');
                       // The pattern starts with byte 7, then 138, which is not how a SQLite file
                       // begins, so the file is refused at its header.
                       for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
                       test::write_file(f, bytes);
                   },
                   "file is not a database", true},
        DamageCase{"ShortText", [](const fs::path& f) { test::write_file(f, "Cashing=571\n"); },
                   "file is not a database", false},
        DamageCase{"MalformedPages",
                   [](const fs::path& f) {
                       make_database(f,
                                     "PRAGMA page_size=4096;"
                                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                                     "INSERT INTO prefs VALUES ('Cashing', 'int', 571)");
                       std::string bytes = test::read_file(f);
                       ASSERT_GE(bytes.size(), 8192u);
                       // With 4096-byte pages this overwrites the whole second page. The first
                       // page keeps its header and schema, so the file still passes for a database
                       // and the damage shows only when the second page is read.
                       for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);
                       test::write_file(f, bytes);
                   },
                   "database disk image is malformed", false}), dl::test::case_name);

TEST_F(PreferenceFileTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    test::write_file(file(), std::string(4096, 'x'));
    { PreferenceStore store; ASSERT_TRUE(store.open(dir.path())); }
    // Both openings can fall within the same second, and the stamp in the name goes no finer than
    // that, so the second file needs a name of its own even then. The different fill letters tell
    // the two apart.
    test::write_file(file(), std::string(4096, 'y'));
    { PreferenceStore store; ASSERT_TRUE(store.open(dir.path())); }
    const auto files = moved_aside(dir.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(test::read_file(files[0]), test::read_file(files[1]));
}

TEST_F(PreferenceFileTest, ZeroLengthFileOpensAsAnEmptyStore) {
    // SQLite takes an empty file as a new database, so this is not damage: nothing is logged or
    // moved.
    test::write_file(file(), "");
    {
        PreferenceStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.get_int("Cashing"), 0);
        store.set_int("Cashing", 42);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.get_int("Cashing"), 42);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(moved_aside(dir.path()).empty());
}

TEST_F(PreferenceFileTest, UnusableRowIsSkippedWithALineAndKeptInTheFile) {
    // Only the first row can be used: 'text' is not one of the two kinds of value the store keeps,
    // and 9000000000 is beyond the largest int, 2147483647.
    make_database(file(),
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                  "INSERT INTO prefs VALUES ('Cashing', 'int', 571), ('Odd', 'text', 'hello'),"
                  "('Huge', 'int', 9000000000)");
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.get_int("Cashing"), 571);
    EXPECT_EQ(store.get_int("Odd"), 0);
    EXPECT_EQ(store.get_int("Huge"), 0);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("\"Odd\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("\"Huge\""), std::string::npos) << log.lines[1];
    // Skipping a row must not delete or shorten it: the full number is still there.
    EXPECT_EQ(committed_value(file(), "Huge"), 9000000000);
}

TEST_F(PreferenceFileTest, FolderThatCannotBeMadeRunsMemoryOnly) {
    // A plain file where a parent folder is needed makes creation fail for every user, even one
    // whom permissions would not stop.
    test::write_file(dir / "a-file", "not a folder");
    PreferenceStore store;
    EXPECT_FALSE(store.open(dir / "a-file" / "data"));
    EXPECT_FALSE(store.is_persistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("prefs: data folder ")) << log.lines[0];
    EXPECT_NE(log.lines[0].find("so nothing can be saved"), std::string::npos);

    // Without a file the store still works for the rest of the run; end_frame and flush pass
    // without a commit.
    store.set_int("Cashing", 3);
    store.end_frame(1.0);
    store.flush();
    EXPECT_EQ(store.get_int("Cashing"), 3);
    EXPECT_EQ(store.commit_count(), 0u);
}

TEST_F(PreferenceFileTest, KilledWriterLeavesEveryCommittedValue) {
    // The pipe lets the child report that it has committed the marker value, so the parent does
    // not have to guess a waiting time.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    constexpr int marker = 200;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Opened after the fork, as a SQLite connection must not be carried over into a child
        // process.
        PreferenceStore store;
        // _exit skips destructors and exit handlers, so the child does not tear down its copy of
        // the fixture, whose folder the parent still needs.
        if (!store.open(dir.path())) _exit(2);
        for (int i = 1; i < 2'000'000; ++i) {
            store.set_int("Counter", i);
            store.set_float("Half", i * 0.5f);
            store.flush();
            // Reports after the flush of 200 and then goes on writing, so the kill can land in the
            // middle of a later commit.
            if (i == marker) {
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(3);
            }
        }
        _exit(0);
    }
    // Once the parent's copy of the write end is closed, read returns 0 if the child dies early;
    // otherwise it would wait for ever.
    close(ready[1]);
    char byte = 0;
    const bool signalled = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // SIGKILL cannot be caught, so neither the store's destructor nor a last save runs in the
    // child.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, and its file locks with it, before opening the same file. The
    // check on signalled comes after this so that a failure leaves no child behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(signalled) << "the writer stopped before committing the marker value";
    ASSERT_TRUE(WIFSIGNALED(status));

    PreferenceStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(log.lines.empty());
    const int counter = store.get_int("Counter");
    // Usually more than 200, since the child kept committing until the kill arrived; less would
    // mean a committed value was lost.
    EXPECT_GE(counter, marker);
    // Both keys went in the same transaction, so they agree.
    EXPECT_EQ(store.get_float("Half"), counter * 0.5f);
}

}  // namespace
}  // namespace dl
