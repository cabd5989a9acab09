#include "prefs/PreferenceFile.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/Log.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// STRICT keeps each value exactly as bound; NaN floats are stored as NULL (SQLite has no NaN).
constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float')), "
    "value ANY) STRICT";
constexpr const char* select_sql = "SELECT key, type, value FROM prefs";
constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Errors that mean the file itself cannot be used, as opposed to a busy, full or read-only one
// that must be left alone.
bool is_damage(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// A name no earlier moved-aside file already has, so one never replaces another.
fs::path free_aside_name(const fs::path& file) {
    const std::string base = file.filename().string() + ".corrupt-" + local_stamp();
    fs::path candidate = file.parent_path() / base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(with_suffix(candidate, "-wal"), ec) ||
                    fs::exists(with_suffix(candidate, "-shm"), ec);
         ++n) {
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

// Moves the file and its journal files aside; SQLite finds them again under the new name.
bool move_aside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = with_suffix(file, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(aside, suffix), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}

// SQLite would adopt (and on closing delete) a -wal file lying beside a file that is not a
// database at all, so such a file is recognised before SQLite sees it.
bool is_foreign_file(const fs::path& file) {
    static constexpr std::string_view magic{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[16];
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    return got != 0 && std::string_view(header, got) != magic;
}

bool read_row(sqlite3_stmt* select, PreferenceFile::Row& row) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    if (key == nullptr || type == nullptr) return false;
    row.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const std::string_view type_name(type);
    const int stored = sqlite3_column_type(select, 2);
    if (type_name == "int") {
        if (stored != SQLITE_INTEGER) return false;
        const sqlite3_int64 value = sqlite3_column_int64(select, 2);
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

std::unique_ptr<PreferenceFile> PreferenceFile::open(const fs::path& data_dir,
                                                     std::vector<Row>& loaded) {
    loaded.clear();
    if (data_dir.empty()) {
        log_line("prefs: no data folder could be found; running without saving");
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) {
        log_line("prefs: data folder " + data_dir.string() + " could not be created (" +
                 ec.message() + "); running without saving");
        return nullptr;
    }

    const fs::path file = data_dir / file_name;
    std::unique_ptr<PreferenceFile> store(new PreferenceFile(file));
    Failure first;
    if (is_foreign_file(file)) {
        first = {SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
    } else if (store->connect(loaded, first)) {
        return store;
    }

    const bool existed = fs::exists(file, ec);
    if (!existed || first.usable_file || !is_damage(first.code)) {
        log_line("prefs: " + file.string() + " could not be opened (" + first.message +
                 "); running without saving");
        return nullptr;
    }

    const fs::path aside = free_aside_name(file);
    std::string move_error;
    if (!move_aside(file, aside, move_error)) {
        log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
                 ") nor moved aside (" + move_error + "); running without saving");
        return nullptr;
    }
    Failure second;
    if (!store->connect(loaded, second)) {
        log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
                 "); moved aside to " + aside.filename().string() +
                 ", but a fresh one could not be made (" + second.message +
                 "); running without saving");
        return nullptr;
    }
    log_line("prefs: " + std::string(file_name) + " could not be opened (" + first.message +
             "); moved aside to " + aside.filename().string() + ", starting fresh");
    return store;
}

PreferenceFile::~PreferenceFile() { disconnect(); }

bool PreferenceFile::connect(std::vector<Row>& loaded, Failure& why) {
    loaded.clear();
    const auto fail = [&](int code) {
        why.code = code;
        why.message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        disconnect();
        return false;
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // The schema and rows are checked before the journal mode is switched, so that a file found
    // unusable is moved aside exactly as it was.
    if ((rc = sqlite3_exec(db_, create_table_sql, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {{select_sql, &select_},     {upsert_sql, &upsert_},
                      {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_},
                      {"ROLLBACK", &rollback_}};
    for (const auto& s : statements) {
        if ((rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement,
                                     nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    if (!load(loaded, why)) {
        disconnect();
        return false;
    }
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        // The file has just been read in full, so this is the place it lives in (locks, shared
        // memory), not the file, and the file must stay where it is.
        loaded.clear();
        fail(rc);
        why.usable_file = true;
        return false;
    }
    return true;
}

bool PreferenceFile::load(std::vector<Row>& loaded, Failure& why) {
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
    if (rc != SQLITE_DONE) {
        why.code = rc;
        why.message = sqlite3_errmsg(db_);
        loaded.clear();
        return false;
    }
    sqlite3_reset(select_);
    return true;
}

void PreferenceFile::disconnect() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceFile::step_and_reset(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool PreferenceFile::begin() { return step_and_reset(begin_); }

bool PreferenceFile::put(std::string_view key, PreferenceValue value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.type == PreferenceType::Int) {
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, std::bit_cast<std::int32_t>(value.bits));
    } else {
        sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, std::bit_cast<float>(value.bits));
    }
    const bool ok = step_and_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

bool PreferenceFile::commit() { return step_and_reset(commit_); }

void PreferenceFile::rollback() {
    if (sqlite3_get_autocommit(db_) == 0) step_and_reset(rollback_);
}

std::string PreferenceFile::error_message() const { return sqlite3_errmsg(db_); }

}  // namespace dl
