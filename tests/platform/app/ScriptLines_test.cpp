#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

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
        EXPECT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~Pipe() {
        ::close(fds_[0]);
        close_writer();
    }
    void close_writer() {
        if (fds_[1] >= 0) ::close(fds_[1]);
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
    request_quit();
    EXPECT_FALSE(lines.next(line));
    clear_quit_request();
    EXPECT_FALSE(lines.failed());
}

TEST(ScriptLines, AnUnreadableInputFailsWithOneLine) {
    std::vector<std::string> logged;
    const auto previous = set_log_sink([&](std::string_view l) { logged.emplace_back(l); });
    const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    ScriptLines lines(dir);
    std::string line;
    EXPECT_FALSE(lines.next(line));
    EXPECT_FALSE(lines.next(line));
    EXPECT_TRUE(lines.failed());
    ::close(dir);
    set_log_sink(previous);
    EXPECT_EQ(logged, std::vector<std::string>{"driftline: reading the script failed: Is a directory"});
}

}  // namespace
}  // namespace dl
