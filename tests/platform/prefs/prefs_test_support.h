#pragma once
// Shared by the preference store tests: a temporary folder removed afterwards, and a capture of
// the log lines written meanwhile.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace dl::test {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto salt = std::random_device{}();
        path_ = std::filesystem::temp_directory_path() /
                ("dl-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(salt));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // A test may have taken write or read permission away; give it back so all can go.
        make_writable(path_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // Gives the owner every permission on the folder and everything in it.
    static void make_writable(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        reset_log_once();
        previous_ = set_log_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        set_log_sink(std::move(previous_));
        reset_log_once();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    LogSink previous_;
};

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dl::test
