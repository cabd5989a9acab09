/*
 * Reads a descriptor in chunks into one buffer and cuts lines out of it. next looks for a line end
 * past the bytes already searched, hands out or refuses the line it finds, and otherwise calls
 * fill for more. start_ and scanned_ describe positions in that shared buffer, so code that shifts
 * or clears it must keep them in step.
 */
#include "app/ScriptLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "services/Quit.h"

namespace dl {
namespace {
// How long one wait for input lasts before the quit flag is looked at again.
constexpr int kWaitMilliseconds = 100;
constexpr std::size_t kReadBytes = 64 * 1024;
}  // namespace

bool ScriptLines::fill() {
    // Lines already handed out go now, once per read, so each byte is moved at most once.
    buffer_.erase(0, start_);
    // scanned_ counts from start_, so it stays right after the shift.
    start_ = 0;
    while (!quit_requested()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kWaitMilliseconds);
        // A timeout or an interrupted wait goes back to the quit check instead of ending the
        // input.
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const std::size_t had = buffer_.size();
        buffer_.resize(had + kReadBytes);
        const ssize_t n = ready < 0 ? -1 : ::read(fd_, buffer_.data() + had, kReadBytes);
        buffer_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n > 0) return true;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            failed_ = true;
            log_line(std::string("driftline: reading the script failed: ") + std::strerror(errno));
        }
        ended_ = true;
        return false;
    }
    // On a quit ended_ stays false, which is how next tells this from the end of the input.
    return false;
}

bool ScriptLines::take_line(std::string& line, std::size_t end) {
    line.assign(buffer_, start_, end - start_);
    start_ = end + 1;
    scanned_ = 0;
    ++lines_;
    return true;
}

bool ScriptLines::refuse_line(std::string& line) {
    skipping_ = false;
    ++lines_;
    ++refused_;
    const std::string fault = "the line is longer than " + std::to_string(max_line_bytes) + " bytes (" +
                              std::to_string(skipped_bytes_) + "); skipped";
    skipped_bytes_ = 0;
    if (on_refused_) on_refused_(lines_, fault);
    else log_line("script line " + std::to_string(lines_) + ": " + fault);
    line.clear();
    return true;
}

bool ScriptLines::next(std::string& line) {
    for (;;) {
        if (quit_requested()) return false;
        // Only bytes that arrived since the last look can hold the line end.
        const auto end = buffer_.find('\n', start_ + scanned_);
        if (end != std::string::npos) {
            if (skipping_ || end - start_ > max_line_bytes) {
                skipped_bytes_ += end - start_;
                start_ = end + 1;
                scanned_ = 0;
                return refuse_line(line);
            }
            return take_line(line, end);
        }
        scanned_ = buffer_.size() - start_;
        // Exactly max_line_bytes without a line end is kept, since the end may come next. With
        // full 65,536-byte reads, the 16th brings the line to 1,048,576 and it stays; the 17th
        // makes 1,114,112, which is counted and dropped.
        if (skipping_ || scanned_ > max_line_bytes) {
            skipping_ = true;
            skipped_bytes_ += scanned_;
            buffer_.clear();
            start_ = 0;
            scanned_ = 0;
        }
        if (ended_ || !fill()) {
            if (!ended_) return false;
            if (skipping_) return refuse_line(line);
            if (start_ == buffer_.size()) return false;
            // The last line had no line end.
            take_line(line, buffer_.size());
            // take_line left start_ one past the end of the buffer; without this reset
            // buffer_.size() - start_ would wrap around on the next call.
            buffer_.clear();
            start_ = 0;
            return true;
        }
    }
}

}  // namespace dl
