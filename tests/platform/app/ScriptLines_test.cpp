/*
 * Checks how ScriptLines splits the bytes of a file descriptor into lines, when it stops, and what
 * it does with a line over its size limit. Small inputs go through a Pipe, whose open write end
 * stands for input still to come; the huge ones go through a ScriptFile, and both only lend their
 * descriptor to the reader. all_lines drains a reader until next returns false, after which failed
 * tells an error from an ordinary end. The log sink and the quit request belong to the whole
 * process, so tests that set them restore them after their last read.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptLines.h"
#include "core/Log.h"
#include "services/Quit.h"

namespace dl {
namespace {

// A pipe with the given bytes written into it; the write end stays open unless closed.
class Pipe {
public:
    explicit Pipe(const std::string& bytes) {
        EXPECT_EQ(::pipe(fds_), 0);
        // Runs before anything reads, so the bytes must fit in the pipe's buffer or the write
        // would block for ever; the longest input given here is 10007 bytes.
        EXPECT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~Pipe() {
        ::close(fds_[0]);
        close_writer();
    }
    void close_writer() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        // Marks the end as closed, so the destructor does not close a number that may by then
        // belong to another file.
        fds_[1] = -1;
    }
    int reader() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

std::vector<std::string> all_lines(ScriptLines& lines) {
    std::vector<std::string> out;
    for (std::string line; lines.next(line);) out.push_back(line);
    return out;
}

TEST(ScriptLines, SplitsAtLineEndsAndKeepsALastLineWithoutOne) {
    Pipe pipe("frames 1\n\npref get A\nfinal");
    // With no writer left the reader sees end of file after the last byte; otherwise it would wait
    // for more.
    pipe.close_writer();
    ScriptLines lines(pipe.reader());
    EXPECT_EQ(all_lines(lines), (std::vector<std::string>{"frames 1", "", "pref get A", "final"}));
    EXPECT_FALSE(lines.failed());
}

TEST(ScriptLines, ReadsLongerLinesThanOneRead) {
    const std::string long_line(10000, 'x');
    Pipe pipe(long_line + "\nshort\n");
    pipe.close_writer();
    ScriptLines lines(pipe.reader());
    EXPECT_EQ(all_lines(lines), (std::vector<std::string>{long_line, "short"}));
}

TEST(ScriptLines, AQuitRequestEndsTheWaitForInput) {
    Pipe pipe("first\n");  // the writer stays open: more could come
    ScriptLines lines(pipe.reader());
    std::string line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "first");
    // The pipe is empty but still open, so only this request can end the next call.
    request_quit();
    EXPECT_FALSE(lines.next(line));
    // The request outlives this reader and would stop those of later tests.
    clear_quit_request();
    EXPECT_FALSE(lines.failed());
}

TEST(ScriptLines, AnUnreadableInputFailsWithOneLine) {
    std::vector<std::string> logged;
    const auto previous = set_log_sink([&](std::string_view l) { logged.emplace_back(l); });
    // Opening a directory for reading works, but read on it fails with EISDIR, which gives a
    // dependable read error.
    const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    ScriptLines lines(dir);
    std::string line;
    EXPECT_FALSE(lines.next(line));
    // A second call must fail again without a second log line.
    EXPECT_FALSE(lines.next(line));
    EXPECT_TRUE(lines.failed());
    ::close(dir);
    set_log_sink(previous);
    EXPECT_EQ(logged, std::vector<std::string>{"driftline: reading the script failed: Is a directory"});
}

// An unnamed file holding the bytes, read from its start (a pipe would block on more than 64 kB).
class ScriptFile {
public:
    explicit ScriptFile(const std::string& bytes) : file_(std::tmpfile()) {
        EXPECT_NE(file_, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file_), bytes.size());
        // The bytes are read through the descriptor, past stdio's buffer, so they must be flushed
        // first and the file offset moved back to the start.
        std::fflush(file_);
        std::rewind(file_);
    }
    ~ScriptFile() { std::fclose(file_); }
    // A copy would close the same FILE twice.
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    int fd() const { return ::fileno(file_); }

private:
    std::FILE* file_;
};

constexpr std::size_t kMax = ScriptLines::max_line_bytes;

struct LengthCase {
    const char* name;
    std::string input;
    // A refused line still takes its place as an empty one, so it shows here as 0.
    std::vector<std::size_t> line_sizes;  // of the lines handed out, in order
    std::vector<std::string> refusals;    // "N: fault"
};

// GoogleTest finds this by its name; without it a failure would show the raw bytes of the struct.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class LongLines : public testing::TestWithParam<LengthCase> {};

TEST_P(LongLines, AreRefusedOnceAndTheNextLineFollows) {
    const LengthCase& c = GetParam();
    ScriptFile file(c.input);
    std::vector<std::string> refusals;
    ScriptLines lines(file.fd(), [&](int n, const std::string& fault) { refusals.push_back(std::to_string(n) + ": " + fault); });
    std::vector<std::size_t> sizes;
    for (const std::string& line : all_lines(lines)) sizes.push_back(line.size());
    EXPECT_EQ(sizes, c.line_sizes);
    EXPECT_EQ(refusals, c.refusals);
    // A refusal is counted but is not a failure: reading goes on.
    EXPECT_EQ(lines.refused(), static_cast<int>(c.refusals.size()));
    EXPECT_FALSE(lines.failed());
}

std::string fault(std::size_t bytes) {
    // The limit is spelt out here, so a change of max_line_bytes needs this text changed too.
    return "the line is longer than 1048576 bytes (" + std::to_string(bytes) + "); skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongLines,
    testing::Values(
        LengthCase{"ExactlyTheLimitIsKept", std::string(kMax, 'x') + "\nnext\n", {kMax, 4}, {}},
        LengthCase{"OneByteOverIsRefused", "frames 1\n" + std::string(kMax + 1, 'x') + "\nnext\n", {8, 0, 4},
                   {"2: " + fault(kMax + 1)}},
        LengthCase{"ManyTimesOverIsRefusedOnce", std::string(5 * kMax + 123, 'x') + "\nnext", {0, 4},
                   {"1: " + fault(5 * kMax + 123)}},
        LengthCase{"LastLineWithoutLineEnd", "a\n" + std::string(2 * kMax, 'x'), {1, 0}, {"2: " + fault(2 * kMax)}},
        LengthCase{"TwoInARow", std::string(kMax + 1, 'x') + "\n" + std::string(kMax + 2, 'y') + "\nz\n", {0, 0, 1},
                   {"1: " + fault(kMax + 1), "2: " + fault(kMax + 2)}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScriptLines, ARefusedLineIsLoggedWhenNobodyListens) {
    std::vector<std::string> logged;
    const auto previous = set_log_sink([&](std::string_view l) { logged.emplace_back(l); });
    ScriptFile file(std::string(kMax + 1, 'x') + "\n");
    // With no callback given, the reader logs the same fault text itself, after the line number.
    ScriptLines lines(file.fd());
    EXPECT_EQ(all_lines(lines), std::vector<std::string>{""});
    set_log_sink(previous);
    EXPECT_EQ(logged, std::vector<std::string>{"script line 1: " + fault(kMax + 1)});
}

}  // namespace
}  // namespace dl
