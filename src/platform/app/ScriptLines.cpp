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
}  // namespace

bool ScriptLines::fill() {
    while (!quit_requested()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kWaitMilliseconds);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        char chunk[4096];
        const ssize_t n = ready < 0 ? -1 : ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            failed_ = true;
            log_line(std::string("driftline: reading the script failed: ") + std::strerror(errno));
        }
        ended_ = true;
        return false;
    }
    return false;
}

bool ScriptLines::next(std::string& line) {
    for (;;) {
        if (quit_requested()) return false;
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            line.assign(buffer_, 0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        if (ended_ || !fill()) {
            if (!ended_ || buffer_.empty()) return false;
            // The last line had no line end.
            line = std::move(buffer_);
            buffer_.clear();
            return true;
        }
    }
}

}  // namespace dl
