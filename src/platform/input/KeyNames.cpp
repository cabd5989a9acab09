/*
 * Accepts a string as a key name on either of two grounds: it is a single well-formed UTF-8
 * character, or it is in a set of SDL's scancode names built on first use. Names are folded to
 * lower case both when stored and when looked up, so ASCII case does not matter.
 */
#include "input/KeyNames.h"

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_keyboard.h>

#include <unordered_set>

namespace dl {
namespace {

const std::unordered_set<std::string>& scancode_names() {
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> out;
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
            const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
            // SDL gives an empty string for a scancode without a name; storing it would make the
            // empty string a valid key name.
            if (name != nullptr && name[0] != '\0') out.insert(fold_key_name(name));
        }
        return out;
    }();
    return names;
}

bool is_single_utf8_character(std::string_view s) {
    if (s.empty()) return false;
    auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte fixes the length: 0xC3 0xA9 gives 2 and passes, while a lone 0xA9 is a
    // continuation byte, gives 0 and is refused.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || s.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    }
    // Control characters are not key names.
    return length > 1 || lead > 0x20;
}

}  // namespace

std::string fold_key_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool same_key_name(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool is_sdl_key_name(std::string_view name) {
    if (is_single_utf8_character(name)) return true;
    return scancode_names().contains(fold_key_name(name));
}

}  // namespace dl
