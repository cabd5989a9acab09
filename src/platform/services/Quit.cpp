/*
 * Keeps one process-wide flag that says the game should end. The signal handler and request_quit()
 * both raise it, and the loop that polls quit_requested() sees it later, so a signal does no work
 * beyond one atomic store. Relaxed ordering is enough because the flag publishes no other data.
 */
#include "services/Quit.h"

#include <atomic>
#include <csignal>

#include "core/Log.h"

namespace dl {
namespace {

// Written from a signal handler: it must be a lock-free atomic to be async-signal-safe.
std::atomic<bool> g_quit_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void on_quit_signal(int) { g_quit_requested.store(true, std::memory_order_relaxed); }

}  // namespace

void request_quit() { g_quit_requested.store(true, std::memory_order_relaxed); }

bool quit_requested() { return g_quit_requested.load(std::memory_order_relaxed); }

void clear_quit_request() { g_quit_requested.store(false, std::memory_order_relaxed); }

void install_quit_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted blocking call such as read() resume instead of failing with EINTR in
    // code that does not expect it.
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM}) {
        if (sigaction(signal_number, &action, nullptr) != 0) {
            log_line(signal_number == SIGINT ? "could not catch SIGINT; Ctrl-C will end the game without saving"
                                             : "could not catch SIGTERM; it will end the game without saving");
        }
    }
}

}  // namespace dl
