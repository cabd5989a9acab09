/*
 * Picks the folder for saved data by trying the sources in turn and returning at the first usable
 * one. Nothing is created or checked on disk here.
 */
#include "prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace dl {
namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The entry's strings lie in the local buffer, so the folder is copied out before returning.
std::optional<std::string> home_from_password_file() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

}  // namespace

std::filesystem::path resolve_data_dir(const std::optional<std::string>& cli_dir) {
    // Taken as given, even when relative; only the XDG path must be absolute.
    if (cli_dir && !cli_dir->empty()) return *cli_dir;
    if (auto dir = env("DRIFTLINE_DATA_DIR")) return *dir;
    // Relative XDG paths are invalid and must be ignored.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "driftline";
    }
    auto home = env("HOME");
    if (!home) home = home_from_password_file();
    if (!home) return {};
    return std::filesystem::path(*home) / ".local" / "share" / "driftline";
}

}  // namespace dl
