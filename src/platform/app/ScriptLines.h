#pragma once
// Lines of a script from a file or standard input. Waiting for the next line at a terminal or a
// pipe still notices a quit request (SIGINT/SIGTERM restart blocking reads, so a plain getline
// would sit there until more input came). A line longer than max_line_bytes is refused without
// being held in memory: it is reported and stands as an empty line, and the next one follows.
#include <cstddef>
#include <functional>
#include <string>

namespace dl {

class ScriptLines {
public:
    static constexpr std::size_t max_line_bytes = std::size_t{1} << 20;  // 1 MB

    // Told the number and the fault of each refused line; logs "script line N: ..." when empty.
    using Refusal = std::function<void(int line_number, const std::string& fault)>;

    // Reads from the descriptor, which stays owned by the caller.
    explicit ScriptLines(int fd, Refusal on_refused = {}) : fd_(fd), on_refused_(std::move(on_refused)) {}

    // The next line without its line end; false at the end of the input, on a read error (logged
    // once) or once a quit was requested.
    bool next(std::string& line);
    // The input could not be read to its end.
    bool failed() const { return failed_; }
    // Lines refused for their length.
    int refused() const { return refused_; }

private:
    bool fill();
    // Ends a line that was too long: reports it and hands out an empty line in its place.
    bool refuse_line(std::string& line);
    bool take_line(std::string& line, std::size_t end);

    int fd_;
    Refusal on_refused_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins in buffer_
    std::size_t scanned_ = 0;  // bytes after start_ already known to hold no line end
    // Inside a line that is too long: its bytes are dropped up to its line end.
    bool skipping_ = false;
    std::size_t skipped_bytes_ = 0;
    int lines_ = 0;
    int refused_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace dl
