#pragma once
// Where the content folder is: --content DIR, else $DRIFTLINE_CONTENT, else a content/ folder
// found upward from the executable's folder (a build tree finds the source tree's), else the
// installed <prefix>/share/driftline/content next to <prefix>/bin.
#include <filesystem>
#include <optional>
#include <string>

namespace dl {

// An empty path when no such folder exists. A folder named on the command line or in the
// environment that does not exist gives an empty path too: the caller reports it rather than
// silently using other content.
std::filesystem::path resolve_content_dir(const std::optional<std::string>& cli, const char* argv0);

// The same search with the environment value and the executable's path given.
std::filesystem::path resolve_content_dir(const std::optional<std::string>& cli, const std::optional<std::string>& env,
                                          const std::filesystem::path& executable);

}  // namespace dl
