#pragma once
// Weak handles. Every engine object carries a shared "life" cell that is cleared when the object
// is destroyed; a Ref holds the cell, so it reads empty afterwards instead of dangling.
#include <memory>

namespace dl {

class Tracked;

struct Life {
    Tracked* target = nullptr;
};

class Tracked {
public:
    Tracked() : life_(std::make_shared<Life>(Life{this})) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->target = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }
    // Clears every handle to this object ahead of its deletion (destroy was asked for).
    void kill_handles() { life_->target = nullptr; }
    bool alive() const { return life_->target != nullptr; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) life_ = static_cast<const Tracked*>(target)->life();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { life_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace dl
