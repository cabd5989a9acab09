/*
 * Recognises a file that is not a database, finds an unused name for it, and renames it together
 * with its journal files. The name is chosen first and then handed to move_aside.
 */
#include "prefs/PreferenceAside.h"

#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>

namespace dl {
namespace {

namespace fs = std::filesystem;

// Appends to the whole name and keeps the extension: "prefs.sqlite" becomes "prefs.sqlite-wal".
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

}  // namespace

bool is_foreign_file(const fs::path& file) {
    // The explicit 16 keeps the closing zero byte, which is part of the header.
    static constexpr std::string_view magic{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[16];
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    // A missing, unreadable or empty file is not foreign; one with 1 to 15 bytes is, since it
    // cannot equal the header.
    return got != 0 && std::string_view(header, got) != magic;
}

fs::path free_aside_name(const fs::path& file) {
    const std::string base = file.filename().string() + ".corrupt-" + local_stamp();
    fs::path candidate = file.parent_path() / base;
    std::error_code ec;
    // A leftover journal also makes a name taken. After the plain name come "-2", "-3" and so on.
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(with_suffix(candidate, "-wal"), ec) ||
                    fs::exists(with_suffix(candidate, "-shm"), ec);
         ++n) {
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

bool move_aside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // SQLite finds the journal files again under the new name.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = with_suffix(file, suffix);
        // A journal that does not exist is no failure.
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(aside, suffix), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace dl
