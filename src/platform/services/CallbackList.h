#pragma once
// Callbacks subscribed by objects that may die first. The Subscription a subscriber keeps
// unsubscribes when it is destroyed, and stays harmless if the list goes away before it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dl {

class CallbackList;

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Unsubscribes now; safe to call more than once, and from inside the callback itself.
    void reset();
    // Still subscribed to a list that still exists.
    bool active() const;

private:
    friend class CallbackList;
    struct Entries;
    Subscription(std::weak_ptr<Entries> entries, std::uint64_t id) : entries_(std::move(entries)), id_(id) {}

    std::weak_ptr<Entries> entries_;
    std::uint64_t id_ = 0;
};

class CallbackList {
public:
    CallbackList();

    [[nodiscard]] Subscription subscribe(std::function<void()> callback);

    // Calls every callback subscribed when the call starts, in subscription order. A callback may
    // subscribe or unsubscribe (itself or others): those unsubscribed during the call are skipped,
    // those added are called from the next call on.
    void call_all();

    std::size_t size() const;

private:
    std::shared_ptr<Subscription::Entries> entries_;
};

}  // namespace dl
