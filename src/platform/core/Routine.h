#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop after the frame's
// updates. They wait in scaled game time (`co_await seconds(0.5f)`), in unscaled time
// (`co_await real_seconds(1)`), or for the next frame (`co_await next_frame()`).
#include <coroutine>
#include <exception>
#include <utility>

namespace dl {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wait_seconds = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Routines start suspended; the scheduler runs them to their first wait at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().wait_seconds = seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter seconds(double s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter real_seconds(double s) { return {WaitKind::RealSeconds, s}; }

}  // namespace dl
