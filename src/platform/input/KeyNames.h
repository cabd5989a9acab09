#pragma once
// Key names as SDL spells them, compared without regard to case.
#include <string>
#include <string_view>

namespace dl {

// The name in the form keys are stored under (ASCII letters lowered).
std::string fold_key_name(std::string_view name);
// The same name without regard to case (ASCII), without building folded copies.
bool same_key_name(std::string_view a, std::string_view b) noexcept;

// True for every name SDL gives a key: the scancode names ("Space", "Left Shift", "F11", ...) and
// any single character (what SDL_GetKeyName reports for keys of the active layout).
bool is_sdl_key_name(std::string_view name);

}  // namespace dl
