/*
 * Keeps the preferences in an SQLite table and hands its rows to the caller once, on opening.
 * open() checks the folder, connects, and on damage alone moves the file aside and connects again
 * to a new one; otherwise it gives up and leaves the file alone. A successful connect leaves five
 * prepared statements, which saving uses in the order begin, put for each value, then commit or
 * rollback. Failed calls leave their code and text in error_code_ and error_, which failed_busy
 * and the log messages read.
 */
#include "prefs/PreferenceFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/Log.h"
#include "prefs/PreferenceAside.h"
#include "prefs/PreferenceSchema.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

constexpr const char* select_sql = "SELECT key, type, value FROM prefs";
constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Only content SQLite itself calls damaged may be moved aside. Anything else (no permission, a
// busy or read-only file, a full disk, a layout we do not know) is about where the file lives or
// who wrote it, and the player's values may still be in it.
bool is_damage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool is_busy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite keeps its journal files beside the store, so the folder must take new files.
bool folder_writable(const fs::path& dir, std::string& why) {
    // Making a file in a folder needs both write and search permission. AT_EACCESS asks for the
    // effective user, the one file access is judged by.
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    why = std::strerror(errno);
    return false;
}

// Turns the current result row into a Row, or returns false for one that cannot be used. The key
// is filled in before the value is checked, so load can name it in the log.
bool read_row(sqlite3_stmt* select, PreferenceFile::Row& row) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    if (key == nullptr || type == nullptr) return false;
    // The byte count is used rather than the terminator, so a key with a zero byte inside stays
    // whole.
    row.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const std::string_view type_name(type);
    const int stored = sqlite3_column_type(select, 2);
    if (type_name == "int") {
        if (stored != SQLITE_INTEGER) return false;
        const sqlite3_int64 value = sqlite3_column_int64(select, 2);
        // A number outside 32 bits, such as 3000000000, is refused rather than wrapped to a
        // negative one.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        row.value = {PreferenceType::Int,
                     std::bit_cast<std::uint32_t>(static_cast<std::int32_t>(value))};
        return true;
    }
    if (type_name == "float") {
        float value = 0;
        // SQLite stores a NaN as NULL, so NULL under "float" is a NaN that put() wrote.
        if (stored == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) {
            value = static_cast<float>(sqlite3_column_double(select, 2));
        } else {
            return false;
        }
        row.value = {PreferenceType::Float, std::bit_cast<std::uint32_t>(value)};
        return true;
    }
    return false;
}

}  // namespace

// Returns nullptr when nothing can be saved, with the reason logged. A store is returned only
// after a write to it has worked.
std::unique_ptr<PreferenceFile> PreferenceFile::open(const fs::path& data_dir,
                                                     std::vector<Row>& loaded) {
    loaded.clear();
    constexpr const char* refused = "; left untouched, so nothing can be saved";
    if (data_dir.empty()) {
        log_line("prefs: no data folder could be found, so nothing can be saved");
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) {
        log_line("prefs: data folder " + data_dir.string() + " could not be created (" +
                 ec.message() + "), so nothing can be saved");
        return nullptr;
    }
    std::string why;
    if (!folder_writable(data_dir, why)) {
        log_line("prefs: data folder " + data_dir.string() + " is not writable (" + why + ")" + refused);
        return nullptr;
    }

    const fs::path file = data_dir / file_name;
    std::unique_ptr<PreferenceFile> store(new PreferenceFile(file));
    Failure first;
    // Judged before connect, so SQLite never opens such a file; it is treated like damage and
    // moved aside.
    if (is_foreign_file(file)) {
        first = {true, sqlite3_errstr(SQLITE_NOTADB)};
    } else if (store->connect(loaded, first)) {
        return store;
    }
    // Anything but damage ends here, with the file still in its place.
    if (!first.damaged) {
        log_line("prefs: " + file.string() + " " + first.message + refused);
        return nullptr;
    }

    const fs::path aside = free_aside_name(file);
    std::string move_error;
    if (!move_aside(file, aside, move_error)) {
        log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
                 ") nor moved aside (" + move_error + "), so nothing can be saved");
        return nullptr;
    }
    Failure second;
    // The same object connects again: the failed attempt has closed its handle, and the path is
    // now free for a new file.
    if (!store->connect(loaded, second)) {
        log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
                 "); moved aside to " + aside.filename().string() +
                 ", but a fresh one could not be made (" + second.message +
                 "), so nothing can be saved");
        return nullptr;
    }
    log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
             "); moved aside to " + aside.filename().string() + ", starting fresh");
    return store;
}

PreferenceFile::~PreferenceFile() { disconnect(); }

// Ends either fully connected or fully disconnected with why filled in and loaded empty. Reading
// and checking come first and writing last, so a refusal on the way leaves the stored values
// alone.
bool PreferenceFile::connect(std::vector<Row>& loaded, Failure& why) {
    loaded.clear();
    // For trouble that is not damage: with damaged false, open() does not move the file.
    const auto refuse = [&](std::string message) {
        why = {false, std::move(message)};
        loaded.clear();
        disconnect();
        return false;
    };
    // A failed SQLite call: damage SQLite found in the content, or anything else about the file.
    const auto failed = [&](int code, const std::string& doing) {
        const std::string message = error_;
        if (is_damage(code)) {
            why = {true, message};
            loaded.clear();
            disconnect();
            return false;
        }
        return refuse(doing + " (" + message + ")");
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may leave a handle even when opening fails; refuse closes it through disconnect.
    if (rc != SQLITE_OK) {
        // The operating system's reason ("Permission denied") says more than SQLite's.
        const int os_error = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
        return refuse("could not be opened (" +
                      std::string(os_error != 0 ? std::strerror(os_error) : sqlite3_errstr(rc)) + ")");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be ours, closing must not fold a journal left by a crash into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before the first read, so a short lock held by another program is waited out.
    sqlite3_busy_timeout(db_, static_cast<int>(open_wait.count()));
    // SQLite quietly opens a file it may not write for reading only.
    if (sqlite3_db_readonly(db_, "main") == 1) return refuse("is read-only");

    StoreLayout layout;
    if ((rc = read_store_layout(db_, layout)) != SQLITE_OK) {
        remember_error(rc);
        return failed(rc, "could not be read");
    }
    if (layout.kind == StoreLayout::Kind::Newer || layout.kind == StoreLayout::Kind::Foreign)
        return refuse(layout.what);
    const bool fresh = layout.kind == StoreLayout::Kind::Empty;
    // An empty store has no prefs table yet, so these statements could not be prepared;
    // prepare_all does it after probe_write has made the table.
    if (!fresh) {
        // The table must take the statements this version reads and writes with.
        for (auto [sql, statement] : {std::pair{select_sql, &select_}, std::pair{upsert_sql, &upsert_}}) {
            if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK) {
                remember_error(rc);
                return failed(rc, "has a prefs table this version cannot use");
            }
        }
        if (!load(loaded)) return failed(error_code_, "could not be read");
    }

    // Only now is anything written: a file found unusable stays exactly as it was.
    std::string mode;
    // SQLite answers with the mode now in force and can return OK without having switched, so the
    // answer is kept and compared below.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL",
                      [](void* out, int, char** values, char**) {
                          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                          return 0;
                      },
                      &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        remember_error(rc);
        return failed(rc, "could not be switched to its journal mode");
    }
    if (mode != "wal") return refuse("could not be switched to its journal mode (it stays in " + mode + ")");
    // Comes before prepare_all, which needs the table that a fresh store only gets here.
    if (!probe_write(fresh)) {
        if (is_damage(error_code_)) return failed(error_code_, "");
        return refuse((failed_busy() ? "is in use by another program (" : "cannot be written (") + error_ + ")");
    }
    if (!prepare_all()) return failed(error_code_, "could not be prepared for saving");
    // The file is known to be usable, so closing may fold the journal into it again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

// A write while nothing is at stake, rather than a failed save after an hour of play. It also
// stamps the store with this version, which upgrades a file from before versions were kept.
bool PreferenceFile::probe_write(bool create_table) {
    // BEGIN IMMEDIATE takes the write lock at once, so a store locked by another program fails
    // here. Table and version go in together or not at all.
    std::string sql = "BEGIN IMMEDIATE; ";
    if (create_table) sql += std::string(kCreatePreferenceTableSql) + "; ";
    sql += "PRAGMA user_version = " + std::to_string(kPreferenceStoreVersion) + "; COMMIT";
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // Remembered before the rollback, which would replace SQLite's message.
    remember_error(rc);
    // sqlite3_exec stops at the first failing statement, which may leave the transaction open.
    // Autocommit is 0 only inside one, so a failed BEGIN skips the rollback.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PreferenceFile::prepare_all() {
    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {{select_sql, &select_},     {upsert_sql, &upsert_},
                      {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_},
                      {"ROLLBACK", &rollback_}};
    for (const auto& s : statements) {
        // For a store that already had its table, connect has prepared the first two; preparing
        // them again would leak the old ones.
        if (*s.statement != nullptr) continue;
        const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) {
            remember_error(rc);
            return false;
        }
    }
    return true;
}

bool PreferenceFile::load(std::vector<Row>& loaded) {
    int rc;
    while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
        Row row;
        if (read_row(select_, row)) {
            loaded.push_back(std::move(row));
            continue;
        }
        // Left in the file untouched; only keys the game writes again are replaced.
        log_line("prefs: " + std::string(file_name) + ": key \"" + row.key +
                 "\" holds no usable int or float; ignored");
    }
    // The loop ended on an error, so the rows read so far are dropped rather than passed off as
    // the whole store.
    if (rc != SQLITE_DONE) {
        remember_error(rc);
        loaded.clear();
        sqlite3_reset(select_);
        return false;
    }
    sqlite3_reset(select_);
    return true;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Null
// pointers are accepted by both calls, so the destructor may run this again after a failed
// connect.
void PreferenceFile::disconnect() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Call it straight after the failing call: sqlite3_errmsg speaks of the latest call on the
// connection. Without a handle, only the general text for the code is left.
void PreferenceFile::remember_error(int code) {
    error_code_ = code;
    error_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

bool PreferenceFile::step_and_reset(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) remember_error(rc);
    // Reset on failure too, so the statement can be run again; it comes after the error has been
    // remembered.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void PreferenceFile::set_wait(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

// Takes the write lock up front, so another writer shows up here and not at the first put.
bool PreferenceFile::begin() { return step_and_reset(begin_); }

// Inserts the key or replaces its type and value. SQLITE_STATIC means SQLite keeps only a pointer
// to the key's bytes, which must last until the step is done; clearing the bindings then drops
// that pointer.
bool PreferenceFile::put(std::string_view key, PreferenceValue value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.type == PreferenceType::Int) {
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, std::bit_cast<std::int32_t>(value.bits));
    } else {
        sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
        // Widening a float to a double loses nothing, so read_row gets the same number back.
        sqlite3_bind_double(upsert_, 3, std::bit_cast<float>(value.bits));
    }
    const bool ok = step_and_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

bool PreferenceFile::commit() { return step_and_reset(commit_); }

void PreferenceFile::rollback() {
    // SQLite ends the transaction by itself after some errors; autocommit is then on again and
    // there is nothing to undo.
    if (sqlite3_get_autocommit(db_) != 0) return;
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
}

// Speaks of the last remembered error. A later success does not clear it, so ask only right after
// a failure.
bool PreferenceFile::failed_busy() const { return is_busy(error_code_); }

}  // namespace dl
