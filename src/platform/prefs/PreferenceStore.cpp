#include "prefs/PreferenceStore.h"

#include <bit>
#include <string>

#include "core/Log.h"
#include "prefs/PreferenceFile.h"

namespace dl {
namespace {

PreferenceStore* g_current = nullptr;

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    flush();
    if (g_current == this) g_current = nullptr;
}

bool PreferenceStore::open(const std::filesystem::path& data_dir) {
    close();
    std::vector<PreferenceFile::Row> loaded;
    file_ = PreferenceFile::open(data_dir, loaded);
    if (!file_) return false;
    // Saved values of an earlier file belong to that file; unsaved writes are kept and saved here.
    file_->set_wait(play_wait);
    std::erase_if(values_, [](const auto& item) { return !item.second.dirty; });
    for (auto& row : loaded) {
        const auto it = values_.find(row.key);
        if (it != values_.end()) continue;
        values_.emplace(std::move(row.key), Entry{row.value, false});
    }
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
    if (attempted_ && since >= 0 && since < commit_interval_seconds) return;
    commit(now_seconds);
}

void PreferenceStore::flush() {
    if (dirty_.empty() || !file_) return;
    commit(last_frame_seconds_);
}

void PreferenceStore::commit(double now_seconds) {
    attempted_ = true;
    last_attempt_seconds_ = now_seconds;
    bool ok = file_->begin();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        ok = file_->put((*it)->first, (*it)->second.value);
    }
    ok = ok && file_->commit();
    if (!ok) {
        const std::string why = file_->error_message();
        file_->rollback();
        log_once("prefs: commit failed",
                 "prefs: saving to " + file_->path().filename().string() + " failed (" + why +
                     "); the values are kept and saving is retried");
        return;
    }
    for (auto* item : dirty_) item->second.dirty = false;
    dirty_.clear();
    ++commit_count_;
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

}  // namespace dl
