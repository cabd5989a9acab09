#pragma once
// Moving a damaged prefs.sqlite out of the way, with its journal files, under a name that no
// earlier moved-aside file has: prefs.sqlite.corrupt-<local time>[-n].
#include <filesystem>
#include <string>

namespace dl {

// A file that does not start as an SQLite database (SQLite would adopt, and on closing delete, a
// -wal file lying beside it, so such a file is recognised before SQLite sees it).
bool is_foreign_file(const std::filesystem::path& file);

std::filesystem::path free_aside_name(const std::filesystem::path& file);

// Renames the file and its -wal and -shm files; false, with the reason, when one could not be.
bool move_aside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& error);

}  // namespace dl
