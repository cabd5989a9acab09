/*
 * Sorts an open database into empty, ours, newer or foreign by queries that only read, so the
 * answer is there before anything is written. Barring an error, the version and the object list
 * are read every time; the columns of prefs are looked at only when those two leave the question
 * open. One shared runner carries SQLite's error codes back to the caller.
 */
#include "prefs/PreferenceSchema.h"

#include <sqlite3.h>

#include <cctype>
#include <set>
#include <string_view>

namespace dl {
namespace {

// Runs a query and hands each row to `row`; returns the final SQLite code (SQLITE_OK when done).
template <class F>
int each_row(sqlite3* db, const char* sql, F row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A failed prepare leaves the statement null, so there is nothing to finalize here.
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    // rc still holds the last step's code, so an error partway through the rows is returned after
    // the statement is released.
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string text_column(sqlite3_stmt* statement, int column) {
    // The text call must come before the byte count: it may convert the value to UTF-8, and the
    // count then measures the converted text. NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

// On an error return the kind may still read Empty, so check the code before trusting the layout.
int read_store_layout(sqlite3* db, StoreLayout& layout) {
    layout = {};
    int rc = each_row(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { layout.version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return rc;

    std::string prefs_kind;
    int objects = 0;
    rc = each_row(db, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
        ++objects;
        // SQLite's names are case-blind: "PREFS" is the same table.
        if (sqlite3_stricmp(text_column(s, 1).c_str(), "prefs") == 0) prefs_kind = text_column(s, 0);
    });
    if (rc != SQLITE_OK) return rc;

    // A newer version may lay its file out in any way, so nothing else is judged.
    if (layout.version > kPreferenceStoreVersion) {
        layout.kind = StoreLayout::Kind::Newer;
        layout.what = "was written by a newer version (store version " + std::to_string(layout.version) +
                      "; this one reads up to " + std::to_string(kPreferenceStoreVersion) + ")";
        return SQLITE_OK;
    }
    // Foreign is assumed from here on; only an empty file or a complete set of columns replaces
    // it.
    layout.kind = StoreLayout::Kind::Foreign;
    if (layout.version < 0) {
        layout.what = "carries an unknown store version " + std::to_string(layout.version);
        return SQLITE_OK;
    }
    if (prefs_kind.empty()) {
        // Version 1 with no objects is not a new file: it falls to the branch below and stays
        // Foreign.
        if (objects == 0 && layout.version == 0) {
            layout.kind = StoreLayout::Kind::Empty;
        } else {
            layout.what = "is a database without a table of saved values";
        }
        return SQLITE_OK;
    }
    if (prefs_kind != "table") {
        layout.what = "holds a " + prefs_kind + " named \"prefs\" where the table of saved values belongs";
        return SQLITE_OK;
    }
    std::set<std::string, std::less<>> columns;
    rc = each_row(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        std::string name = text_column(s, 1);
        // Folded to lower case because SQLite's column names are case-blind: "Key" counts as
        // "key".
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        columns.insert(std::move(name));
    });
    if (rc != SQLITE_OK) return rc;
    for (std::string_view needed : {"key", "type", "value"}) {
        if (!columns.contains(needed)) {
            layout.what = "has a prefs table without the column \"" + std::string(needed) + "\"";
            return SQLITE_OK;
        }
    }
    layout.kind = StoreLayout::Kind::Ours;
    return SQLITE_OK;
}

}  // namespace dl
