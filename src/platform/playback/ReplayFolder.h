#pragma once
// The replays/ folder of the data folder: each save is a new file named after its map and the
// time it was saved; after a save only the newest `keep` replays stay.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "playback/ReplayFile.h"

namespace dl::playback {

inline constexpr const char* kReplayExtension = ".dlreplay";

// The saved file, or nullopt with `error` saying why.
std::optional<std::filesystem::path> save_replay(const std::filesystem::path& folder, const Replay& replay, int keep,
                                                 std::string& error);
// Oldest first (by the time in their names, which is the order they were saved in).
std::vector<std::filesystem::path> list_replays(const std::filesystem::path& folder);
// Removes the oldest replays until at most `keep` (at least 1) are left.
void prune_replays(const std::filesystem::path& folder, int keep);

}  // namespace dl::playback
