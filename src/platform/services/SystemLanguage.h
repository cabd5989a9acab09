#pragma once
// The language the player's system runs in, as a lower-case code ("tr", "en").
#include <optional>
#include <string>
#include <string_view>

namespace dl {

// The `--lang` value when given, else the locale environment: LC_ALL, then LC_MESSAGES, then LANG,
// then the first entry of LANGUAGE. "C", "POSIX" and empty values are skipped; "en" when nothing
// names a language. "tr_TR.UTF-8" gives "tr".
std::string system_language(const std::optional<std::string>& cli_lang);

// The language code of a locale name: the letters before '_', '.', '@' or '-', lower-cased.
// Empty when the name does not start with a language (empty, "C", "POSIX", digits).
std::string language_code_of(std::string_view locale_name);

bool language_is_turkish(std::string_view code);

}  // namespace dl
