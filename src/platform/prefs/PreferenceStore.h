#pragma once
// Saved int and float values under string keys. Reads and writes touch only memory; changed keys
// are written to prefs.sqlite in one transaction at most twice a second, on flush(), and at exit
// by save_before_exit().
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "prefs/PreferenceValue.h"

namespace dl {

class PreferenceFile;

class PreferenceStore {
public:
    static constexpr double commit_interval_seconds = 0.5;
    // How long a save during play waits for another program's write lock: a short hold passes
    // without a visible stall, and a longer one is retried at the next commit.
    static constexpr std::chrono::milliseconds play_wait{20};
    // How long the save at exit keeps trying while another program holds the file.
    static constexpr std::chrono::milliseconds exit_patience{5000};

    // Memory-only until open() succeeds.
    PreferenceStore();
    // Saves as save_before_exit() does, and stops being the current store.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens prefs.sqlite in `data_dir` (made if missing) and loads it. Unsaved writes made before
    // carry over into the file. Returns false, having logged one line, when it stays memory-only.
    bool open(const std::filesystem::path& data_dir);
    // Flushes and goes back to memory-only, keeping the values.
    void close();

    // A missing key, or one holding the other type, reads 0.
    int get_int(std::string_view key) const;
    float get_float(std::string_view key) const;
    // Replaces the value and its type; marks the key for saving only if either changed.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);

    // Called at the end of every frame with unscaled seconds since start.
    void end_frame(double now_seconds);
    // Saves every changed key now; does nothing when there is none.
    void flush();
    // The last save: retries for up to `patience` while another program holds the file. When the
    // changes still cannot be written it says so in one line naming what is lost, goes
    // memory-only and returns false. True when nothing is left unsaved in the file.
    bool save_before_exit(std::chrono::milliseconds patience = exit_patience);

    // Transactions written to the file (memory-only stores never write one).
    std::uint64_t commit_count() const { return commit_count_; }
    // Keys changed since they were last saved.
    std::size_t dirty_count() const { return dirty_.size(); }
    bool is_persistent() const { return file_ != nullptr; }
    // Empty when memory-only.
    std::filesystem::path file_path() const;

    // Makes prefs() return this store.
    void make_current();

    // The stored value with its type, or nullptr when the key is missing.
    const PreferenceValue* find(std::string_view key) const;
    // Every key with its value, sorted by key (a replay keeps the values its drive started with).
    std::vector<std::pair<std::string, PreferenceValue>> all_values() const;
    void set_value(std::string_view key, PreferenceValue value) { write(key, value); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Entry {
        PreferenceValue value;
        bool dirty = false;
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    void write(std::string_view key, PreferenceValue value);
    bool commit(double now_seconds);
    bool write_dirty();

    Map values_;
    // Element pointers of values_ stay valid across inserts, unlike iterators.
    std::vector<Map::value_type*> dirty_;
    std::unique_ptr<PreferenceFile> file_;
    std::uint64_t commit_count_ = 0;
    double last_frame_seconds_ = 0;
    double last_attempt_seconds_ = 0;
    bool attempted_ = false;
};

// The current store: the one last made current, or a memory-only store that lives as long as the
// process when none is.
PreferenceStore& prefs();

}  // namespace dl
