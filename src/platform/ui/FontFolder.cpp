/*
 * Resolves the UI font folder on first use and remembers it until set_font_folder is called, which
 * also moves the generation on so that font users drop what they cached.
 */
#include "ui/FontFolder.h"

#include <optional>
#include <system_error>

namespace dl {
namespace {

// Unset means no search has been made yet; an empty path means one was made and found nothing, so
// it is not repeated on later calls.
std::optional<std::filesystem::path> g_folder;
unsigned g_generation = 0;

std::filesystem::path search_upward(std::filesystem::path from) {
    std::error_code ec;
    for (int depth = 0; depth < 16 && !from.empty(); ++depth) {
        const auto candidate = from / "content" / "fonts";
        if (std::filesystem::is_regular_file(candidate / "DejaVuSans.ttf", ec)) return candidate;
        // The root is its own parent, so from /a/b the walk tries /a/b, /a and / and then stops.
        if (!from.has_parent_path() || from.parent_path() == from) break;
        from = from.parent_path();
    }
    return {};
}

std::filesystem::path default_folder() {
    std::error_code ec;
    if (auto cwd = std::filesystem::current_path(ec); !ec)
        if (auto found = search_upward(cwd); !found.empty()) return found;
    if (auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); !ec)
        if (auto found = search_upward(exe.parent_path()); !found.empty()) return found;
    return {};
}

}  // namespace

void set_font_folder(const std::filesystem::path& folder) {
    if (folder.empty()) g_folder.reset();
    else g_folder = folder;
    ++g_generation;
}

std::filesystem::path font_folder() {
    if (!g_folder) g_folder = default_folder();
    return *g_folder;
}

unsigned font_generation() { return g_generation; }

}  // namespace dl
