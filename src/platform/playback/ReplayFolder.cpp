/*
 * Keeps a folder of saved replays with a bounded number of files. save_replay names a file after
 * the map and the local time, writes it, and then has prune_replays delete the oldest ones. There
 * is no index: list_replays works out the age from the file names alone, so the naming and the
 * sorting must be changed together.
 */
#include "playback/ReplayFolder.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/Log.h"

namespace dl::playback {
namespace {

std::string time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    // Fixed width with the largest unit first, so sorting the text sorts by time.
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Map names come from content; only plain characters reach a file name.
std::string file_safe(const std::string& name) {
    std::string out;
    // A dash is replaced too, which list_replays relies on: the first dash in a name ends the map
    // part. The cast is needed because isalnum is undefined for negative values.
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    return out.empty() ? "map" : out.substr(0, 40);
}

}  // namespace

std::vector<std::filesystem::path> list_replays(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // If the folder is missing or cannot be opened, the loop has nothing to visit and the list is
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code ec2;
        if (entry.path().extension() == kReplayExtension && entry.is_regular_file(ec2)) out.push_back(entry.path());
    }
    // Names end in the save time: sort by that part, then the name.
    auto stamp = [](const std::filesystem::path& p) {
        const std::string s = p.stem().string();
        const auto dash = s.find('-');
        return dash == std::string::npos ? s : s.substr(dash + 1);
    };
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        const auto sa = stamp(a), sb = stamp(b);
        return sa != sb ? sa < sb : a < b;
    });
    return out;
}

void prune_replays(const std::filesystem::path& folder, int keep) {
    auto all = list_replays(folder);
    // At least one replay is kept, even when keep is 0 or negative.
    const std::size_t allowed = static_cast<std::size_t>(std::max(1, keep));
    // Written as a sum because the sizes are unsigned and a subtraction would wrap with few files.
    // With 7 files and 5 allowed, the first two, the oldest, go.
    for (std::size_t i = 0; i + allowed < all.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(all[i], ec);
        if (ec) log_line("replays: cannot remove the old replay " + all[i].string() + " (" + ec.message() + ")");
    }
}

std::optional<std::filesystem::path> save_replay(const std::filesystem::path& folder, const Replay& replay, int keep,
                                                 std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot make the folder (" + ec.message() + ")";
        return std::nullopt;
    }
    const std::string base = file_safe(replay.scene) + "-" + time_stamp();
    std::filesystem::path file = folder / (base + kReplayExtension);
    // Two saves in one second get numbered names, which still sort after the first.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
        file = folder / (base + "." + std::to_string(n) + kReplayExtension);
    // Pruning waits for a successful write, so a failed save costs no older replay.
    if (!write_replay_file(file, replay, error)) return std::nullopt;
    prune_replays(folder, keep);
    return file;
}

}  // namespace dl::playback
