#pragma once
// The command line: `driftline [--headless] [--data-dir DIR] [--content DIR] [--scene NAME]
// [--script FILE|-] [--frames N] [--screenshot FILE] [--size WxH] [--fullscreen] [--keyboard]
// [--offline|--online] [--lang CODE] [--seed N] [--demo] [--help] [--version]`.
// Values follow their option as the next argument or after '=' (`--frames=10`).
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace dl {

enum class CommandLineAction { Run, Help, Version, Error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    AppOptions options;
    std::string error;  // one line naming the bad argument, when action is Error
};

// args excludes the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// One line per option.
std::string help_text();

}  // namespace dl
