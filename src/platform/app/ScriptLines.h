#pragma once
// Lines of a script from a file or standard input. Waiting for the next line at a terminal or a
// pipe still notices a quit request (SIGINT/SIGTERM restart blocking reads, so a plain getline
// would sit there until more input came).
#include <string>

namespace dl {

class ScriptLines {
public:
    // Reads from the descriptor, which stays owned by the caller.
    explicit ScriptLines(int fd) : fd_(fd) {}

    // The next line without its line end; false at the end of the input, on a read error (logged
    // once) or once a quit was requested.
    bool next(std::string& line);
    // The input could not be read to its end.
    bool failed() const { return failed_; }

private:
    bool fill();

    int fd_;
    std::string buffer_;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace dl
