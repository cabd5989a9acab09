/*
 * Links subscribers to a shared list of numbered callbacks. The list owns the entries and each
 * Subscription holds a weak pointer to them, so either may be destroyed first. Calls run over a
 * snapshot but check the live list before each callback.
 */
#include "services/CallbackList.h"

#include <algorithm>

namespace dl {

struct Subscription::Entries {
    struct Entry {
        std::uint64_t id;
        // Shared so a callback that unsubscribes itself is not destroyed while it runs.
        std::shared_ptr<std::function<void()>> callback;
    };
    std::vector<Entry> list;
    // Ids start at 1, so the 0 of an empty Subscription matches no entry.
    std::uint64_t next_id = 1;

    bool contains(std::uint64_t id) const {
        return std::any_of(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    }
};

Subscription::Subscription(Subscription&& other) noexcept
    : entries_(std::move(other.entries_)), id_(other.id_) {
    other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Without this the old callback would stay listed with no Subscription left to remove it.
        reset();
        entries_ = std::move(other.entries_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::reset() {
    if (auto entries = entries_.lock()) {
        std::erase_if(entries->list, [this](const Entries::Entry& e) { return e.id == id_; });
    }
    entries_.reset();
    id_ = 0;
}

bool Subscription::active() const {
    auto entries = entries_.lock();
    return entries && entries->contains(id_);
}

CallbackList::CallbackList() : entries_(std::make_shared<Subscription::Entries>()) {}

Subscription CallbackList::subscribe(std::function<void()> callback) {
    const std::uint64_t id = entries_->next_id++;
    entries_->list.push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
    return Subscription(entries_, id);
}

void CallbackList::call_all() {
    // The list itself is kept alive too: a callback may destroy the owner of this list.
    const auto entries = entries_;
    // Callbacks may add or erase entries, which would invalidate iterators into the live vector.
    const std::vector<Subscription::Entries::Entry> snapshot = entries->list;
    for (const auto& entry : snapshot) {
        if (!entries->contains(entry.id)) continue;
        // Calling an empty std::function would throw.
        if (*entry.callback) (*entry.callback)();
    }
}

std::size_t CallbackList::size() const { return entries_->list.size(); }

}  // namespace dl
