#pragma once
// Opening a store page of another game. Only store addresses are opened, and never through a
// shell: the address comes from scene content and must not be able to run anything.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

// Starts argv[0] (looked up on PATH) with the given arguments without waiting for it; true when
// it was started. Injectable so tests see what would run without running it.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// The default launcher: posix_spawnp, no shell; the child is reaped when it ends.
bool spawn_detached(const std::vector<std::string>& argv);

// Replaces the launcher; returns the previous one. An empty function restores spawn_detached.
ProcessLauncher set_process_launcher(ProcessLauncher launcher);

// "market://details?id=" (exactly, lower case) followed by a package name: dot-separated parts,
// each one or more ASCII letters, digits or underscores.
bool is_store_link(std::string_view url);

// Opens a store link with `xdg-open URL`. Anything else is refused with one log line naming it;
// false when refused or when the opener could not be started.
bool open_store_link(std::string_view url);

}  // namespace dl
