/*
 * Works out a language code from the command line or the locale environment. system_language()
 * passes each candidate through language_code_of(), where an empty result means "no language here,
 * try the next one", and falls back to "en". An unusable --lang value is logged and then treated
 * as if it had not been given.
 */
#include "services/SystemLanguage.h"

#include <cstdlib>

#include "core/Log.h"

namespace dl {
namespace {

char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_letter_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view env_value(const char* name) {
    // getenv returns null for an unset variable, and a string_view must not be built from null;
    // unset and empty therefore look the same to callers.
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string language_code_of(std::string_view locale_name) {
    std::string code;
    for (char c : locale_name) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        // Any other character before a separator rejects the whole name, so "e1_US" gives an empty
        // code, not "e".
        if (!is_letter_ascii(c)) return {};
        code.push_back(to_lower_ascii(c));
    }
    // "C.UTF-8" and "POSIX" are the absence of a language, not a language called "c".
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string system_language(const std::optional<std::string>& cli_lang) {
    if (cli_lang) {
        if (std::string code = language_code_of(*cli_lang); !code.empty()) return code;
        log_line("--lang \"" + *cli_lang + "\" does not name a language; using the system's");
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string code = language_code_of(env_value(name)); !code.empty()) return code;
    }
    // LANGUAGE is a priority list separated by colons; only its first entry counts.
    std::string_view language = env_value("LANGUAGE");
    // Without a colon find() gives npos and the whole value is kept; "de:en" becomes "de".
    language = language.substr(0, language.find(':'));
    if (std::string code = language_code_of(language); !code.empty()) return code;
    return "en";
}

bool language_is_turkish(std::string_view code) {
    return code.size() >= 2 && to_lower_ascii(code[0]) == 't' && to_lower_ascii(code[1]) == 'r';
}

}  // namespace dl
