#pragma once
// What a prefs.sqlite holds, read before anything is written to it. The store's version lives in
// PRAGMA user_version: 0 for files from before it was kept (the same table), 1 since.
#include <string>

struct sqlite3;

namespace dl {

inline constexpr int kPreferenceStoreVersion = 1;

// The table of saved values, as every version so far makes it. STRICT keeps each value exactly as
// bound; NaN floats are stored as NULL (SQLite has no NaN).
inline constexpr const char* kCreatePreferenceTableSql =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float')), "
    "value ANY) STRICT";

struct StoreLayout {
    enum class Kind {
        Empty,    // a new file: nothing in it yet
        Ours,     // a table named prefs with the columns key, type and value, at a known version
        Newer,    // written by a later version of the program
        Foreign,  // something else; `what` says what
    };
    Kind kind = Kind::Empty;
    int version = 0;
    std::string what;
};

// Fills `layout` and returns SQLITE_OK, or returns the error reading the file failed with.
int read_store_layout(sqlite3* db, StoreLayout& layout);

}  // namespace dl
