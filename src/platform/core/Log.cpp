/*
 * Sends each message to the installed sink, or to standard error when there is none. One mutex
 * guards the sink and the set of seen keys, while the debug switch is atomic and needs no lock.
 */
#include "core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace dl {
namespace {
std::mutex g_mutex;
LogSink g_sink;
std::set<std::string, std::less<>> g_seen;

bool debug_from_environment() {
    const char* v = std::getenv("DRIFTLINE_LOG");
    return v && std::strcmp(v, "debug") == 0;
}
std::atomic<bool> g_debug{debug_from_environment()};
}  // namespace

void log_line(std::string_view line) {
    LogSink sink;
    {
        // The sink is copied under the lock and called after it is released, so a sink that itself
        // logs does not deadlock on the non-recursive mutex.
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void log_once(std::string_view key, std::string_view line) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_seen.emplace(key).second) return;
    }
    log_line(line);
}

void log_debug(std::string_view line) {
    if (g_debug.load(std::memory_order_relaxed)) log_line(line);
}

void set_log_debug(bool on) { g_debug.store(on, std::memory_order_relaxed); }

bool log_debug_enabled() { return g_debug.load(std::memory_order_relaxed); }

LogSink set_log_sink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void reset_log_once() {
    std::lock_guard lock(g_mutex);
    g_seen.clear();
}

}  // namespace dl
