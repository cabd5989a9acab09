#pragma once
// Where saved data lives: the command-line folder, else $DRIFTLINE_DATA_DIR, else
// $XDG_DATA_HOME/driftline, else $HOME/.local/share/driftline. Empty values count as unset.
#include <filesystem>
#include <optional>
#include <string>

namespace dl {

// Empty when no home folder can be found either.
std::filesystem::path resolve_data_dir(const std::optional<std::string>& cli_dir);

}  // namespace dl
