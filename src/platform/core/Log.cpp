#include "core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace dl {
namespace {
std::mutex g_mutex;
LogSink g_sink;
std::set<std::string, std::less<>> g_seen;
}  // namespace

void log_line(std::string_view line) {
    LogSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void log_once(std::string_view key, std::string_view line) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_seen.emplace(key).second) return;
    }
    log_line(line);
}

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
