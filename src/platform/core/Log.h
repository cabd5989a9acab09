#pragma once
// One place every engine and game message goes through: one line each, to standard error by
// default. Tests capture the lines to check what was reported.
#include <functional>
#include <string>
#include <string_view>

namespace dl {

void log_line(std::string_view line);

// Logs the line only the first time `key` is seen in this run (for faults repeated every frame).
void log_once(std::string_view key, std::string_view line);

// Replaces where lines go; returns the previous sink. An empty function restores standard error.
using LogSink = std::function<void(std::string_view)>;
LogSink set_log_sink(LogSink sink);

// Forgets the keys seen by log_once (a new run, or a new test).
void reset_log_once();

}  // namespace dl
