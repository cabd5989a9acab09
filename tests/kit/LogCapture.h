#pragma once
// Collects the log lines written while it lives, instead of printing them; "once" keys are
// forgotten at both ends, so every test sees its own first faults.
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace dl::test {

class LogCapture {
public:
    LogCapture() {
        reset_log_once();
        previous_ = set_log_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        set_log_sink(std::move(previous_));
        reset_log_once();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    LogSink previous_;
};

}  // namespace dl::test
