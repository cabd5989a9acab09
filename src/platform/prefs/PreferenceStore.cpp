/*
 * Keeps preferences in a map and saves the changed ones through a PreferenceFile when one is open.
 * A setter changes the map and queues the entry in dirty_; end_frame(), flush() and the save at
 * exit all hand that queue to write_dirty(), which empties it only after a successful commit.
 * Without a file the queue simply grows until open() succeeds, and reads never depend on the file.
 */
#include "prefs/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <string>
#include <thread>

#include "core/Log.h"
#include "prefs/PreferenceFile.h"

namespace dl {
namespace {

PreferenceStore* g_current = nullptr;

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    save_before_exit();
    // Another store may have been made current since; that one is left in place.
    if (g_current == this) g_current = nullptr;
}

bool PreferenceStore::open(const std::filesystem::path& data_dir) {
    // Pending changes go to the old file first. Those it could not take stay dirty and move on to
    // the new one.
    close();
    std::vector<PreferenceFile::Row> loaded;
    file_ = PreferenceFile::open(data_dir, loaded);
    if (!file_) return false;
    // Saved values of an earlier file belong to that file; unsaved writes are kept and saved here.
    file_->set_wait(play_wait);
    // dirty_ points only at dirty entries, which stay, and erasing their neighbours does not move
    // them.
    std::erase_if(values_, [](const auto& item) { return !item.second.dirty; });
    for (auto& row : loaded) {
        const auto it = values_.find(row.key);
        // Whatever survived the erase is an unsaved write, which is newer than the loaded row and
        // wins.
        if (it != values_.end()) continue;
        values_.emplace(std::move(row.key), Entry{row.value, false});
    }
    // Lets the next end_frame() save carried-over changes at once instead of waiting out the
    // interval.
    attempted_ = false;
    return true;
}

void PreferenceStore::close() {
    flush();
    file_.reset();
}

const PreferenceValue* PreferenceStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

int PreferenceStore::get_int(std::string_view key) const {
    const PreferenceValue* value = find(key);
    if (value == nullptr || value->type != PreferenceType::Int) return 0;
    return std::bit_cast<std::int32_t>(value->bits);
}

float PreferenceStore::get_float(std::string_view key) const {
    const PreferenceValue* value = find(key);
    if (value == nullptr || value->type != PreferenceType::Float) return 0.0f;
    return std::bit_cast<float>(value->bits);
}

void PreferenceStore::set_int(std::string_view key, int value) {
    // The bits are kept, not the number: -1 is held as 0xFFFFFFFF and get_int() casts it back
    // unchanged.
    write(key, {PreferenceType::Int, std::bit_cast<std::uint32_t>(static_cast<std::int32_t>(value))});
}

void PreferenceStore::set_float(std::string_view key, float value) {
    write(key, {PreferenceType::Float, std::bit_cast<std::uint32_t>(value)});
}

void PreferenceStore::write(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{value, false}).first;
    } else if (it->second.value == value) {
        return;
    } else {
        it->second.value = value;
    }
    // The flag keeps each entry in dirty_ at most once, so ten writes to a key between saves cost
    // one put of the latest value.
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

void PreferenceStore::end_frame(double now_seconds) {
    last_frame_seconds_ = now_seconds;
    if (dirty_.empty() || !file_) return;
    // A clock that went backwards (a restarted timer) never blocks saving.
    const double since = now_seconds - last_attempt_seconds_;
    // After an attempt at 10.0, a frame at 10.3 is skipped and one at 10.5 saves. A clock back at
    // 0.1 gives -9.9 and saves too.
    if (attempted_ && since >= 0 && since < commit_interval_seconds) return;
    commit(now_seconds);
}

void PreferenceStore::flush() {
    if (dirty_.empty() || !file_) return;
    // Ignores the interval, but stamps the attempt with the last frame's time so that end_frame()
    // counts its next wait from there.
    commit(last_frame_seconds_);
}

bool PreferenceStore::commit(double now_seconds) {
    // Recorded before the outcome is known, so a failing file is retried once per interval and not
    // on every frame.
    attempted_ = true;
    last_attempt_seconds_ = now_seconds;
    if (write_dirty()) return true;
    log_once("prefs: commit failed",
             "prefs: saving to " + file_->path().filename().string() + " failed (" +
                 file_->error_message() + "); the values are kept and saving is retried");
    return false;
}

bool PreferenceStore::write_dirty() {
    bool ok = file_->begin();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        ok = file_->put((*it)->first, (*it)->second.value);
    }
    ok = ok && file_->commit();
    if (!ok) {
        // dirty_ and its flags are untouched here, so the next attempt writes the whole set again.
        file_->rollback();
        return false;
    }
    for (auto* item : dirty_) item->second.dirty = false;
    dirty_.clear();
    ++commit_count_;
    return true;
}

bool PreferenceStore::save_before_exit(std::chrono::milliseconds patience) {
    if (dirty_.empty() || !file_) return true;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + patience;
    // SQLite waits out the lock itself; the loop covers a lock taken again between its tries.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        // Each try may wait only for the time left; past the deadline that is negative and becomes
        // 0.
        file_->set_wait(std::max(left, std::chrono::milliseconds(0)));
        if (write_dirty()) {
            file_->set_wait(play_wait);
            return true;
        }
        // Only a held lock is worth retrying. The deadline is tested after a try, so even zero
        // patience gets one attempt.
        if (!file_->failed_busy() || clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    constexpr std::size_t named = 5;
    std::string keys;
    for (std::size_t i = 0; i < dirty_.size() && i < named; ++i)
        keys += (i == 0 ? "\"" : ", \"") + dirty_[i]->first + "\"";
    // With 7 unsaved keys, five are named and " and 2 more" follows.
    if (dirty_.size() > named) keys += " and " + std::to_string(dirty_.size() - named) + " more";
    log_line("prefs: the last changes could not be saved to " + file_->path().string() + " (" +
             file_->error_message() + "); lost: " + keys);
    // Nothing further is tried: the values stay readable in memory only.
    file_.reset();
    return false;
}

std::filesystem::path PreferenceStore::file_path() const {
    return file_ ? file_->path() : std::filesystem::path{};
}

void PreferenceStore::make_current() { g_current = this; }

PreferenceStore& prefs() {
    if (g_current != nullptr) return *g_current;
    // Never destroyed, so it stays usable from other objects' destructors at exit.
    static PreferenceStore* const fallback = new PreferenceStore;
    return *fallback;
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::all_values() const {
    std::vector<std::pair<std::string, PreferenceValue>> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) out.emplace_back(key, entry.value);
    // The map's own order is unspecified; sorting makes equal contents give equal lists.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace dl
