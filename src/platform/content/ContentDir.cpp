/*
 * Finds the content folder by trying its sources in a fixed order and returning at the first that
 * applies. The overload taking argv0 collects the environment value and the executable's path,
 * then hands them to the other overload, which does the search. The directory tests use error
 * codes, so a path that cannot be examined counts as absent instead of throwing.
 */
#include "content/ContentDir.h"

#include <cstdlib>
#include <system_error>

namespace dl {

namespace fs = std::filesystem;

namespace {

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A content folder has its scenes in it; a stray "content" folder elsewhere does not count.
bool looks_like_content(const fs::path& p) { return is_dir(p) && is_dir(p / "scenes"); }

fs::path absolute_dir(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p : c;
}

fs::path executable_path(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) return exe;
    if (argv0 && *argv0) return fs::absolute(argv0, ec);
    return {};
}

}  // namespace

fs::path resolve_content_dir(const std::optional<std::string>& cli, const std::optional<std::string>& env,
                             const fs::path& executable) {
    if (cli) return is_dir(*cli) ? absolute_dir(*cli) : fs::path{};
    // An empty variable counts as unset and lets the search go on.
    if (env && !env->empty()) return is_dir(*env) ? absolute_dir(*env) : fs::path{};
    if (executable.empty()) return {};
    const fs::path bin = absolute_dir(executable).parent_path();
    for (fs::path dir = bin; !dir.empty(); dir = dir.parent_path()) {
        if (looks_like_content(dir / "content")) return dir / "content";
        // The parent of the root is the root itself, so without this test the loop would never
        // end.
        if (dir == dir.root_path()) break;
    }
    const fs::path installed = bin.parent_path() / "share" / "driftline" / "content";
    if (is_dir(installed)) return installed;
    return {};
}

fs::path resolve_content_dir(const std::optional<std::string>& cli, const char* argv0) {
    std::optional<std::string> env;
    if (const char* e = std::getenv("DRIFTLINE_CONTENT")) env = e;
    return resolve_content_dir(cli, env, executable_path(argv0));
}

}  // namespace dl
