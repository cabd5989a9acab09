#pragma once
// What the command line asked for. Engine modules get the part they need through RunOptions; the
// game reads its part (keyboard controls, demo mode, language) through services' launch_options().
#include <cstdint>
#include <optional>
#include <string>

namespace dl {

struct AppOptions {
    bool headless = false;
    std::optional<std::string> data_dir;
    std::optional<std::string> content_dir;
    std::string scene = "Start";
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<long long> frames;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool keyboard = false;
    std::optional<bool> online;  // --online / --offline; unset asks the system
    std::optional<std::string> lang;
    // Fixed unless asked otherwise, so two runs of the same script are the same run.
    std::uint64_t seed = 1;
    bool demo = false;
    std::optional<std::string> replay;  // a replay file to play instead of starting a scene
    std::optional<std::string> record;  // write the last map's drive here at exit

    // Resolved at start-up from --lang and the locale ("en", "tr", ...).
    std::string language = "en";
};

}  // namespace dl
