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

// A developer's line: dropped unless debug lines are on (set_log_debug, or DRIFTLINE_LOG=debug in
// the environment), so a normal run's output stays readable.
void log_debug(std::string_view line);
void set_log_debug(bool on);
bool log_debug_enabled();

// Replaces where lines go; returns the previous sink. An empty function restores standard error.
using LogSink = std::function<void(std::string_view)>;
LogSink set_log_sink(LogSink sink);

// Forgets the keys seen by log_once (a new run, or a new test).
void reset_log_once();

}  // namespace dl
