#pragma once
// The automation console: one command a line, `#` starts a comment. Every query (get, pref get,
// dump, stats) and every error writes one JSON object on a line to `out`; nothing else does, so
// the same script and seed print the same bytes. Errors also go to the log as plain lines; the run goes on
// with the next line and counts the failure.
//
//   load NAME                     frames N | seconds S
//   key down|up|press NAME        touch down|move|up ID X Y   (canvas units, 1280 x 720)
//   press|release|click PATH      call PATH Type.Operation [ARG]
//   get PATH Type.Field           set PATH Type.Field VALUE
//   pref get KEY | pref set-int KEY V | pref set-float KEY V
//   expect PATH Type.Field OP VALUE                    screenshot FILE
//   dump [PATH]                   stats   (the scene, its live objects, the mixer's live sources)
//
// PATH is /Name/Child from the scene root or tag:TAG; a PATH holding spaces is written in double
// quotes.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/FrameLoop.h"

namespace dl {

class Console {
public:
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;

    Console(FrameLoop& frames, std::ostream& out);

    // Runs one line (numbered for messages). False when the run must stop: a quit was requested.
    bool execute(std::string_view line, int line_number);
    // Every line until next_line gives none; false when a quit request stopped it early.
    bool run(const std::function<bool(std::string& line)>& next_line);
    bool run(std::istream& in);

    int failures() const { return failures_; }

private:
    class Words;
    void dispatch(const std::string& command, Words& words);
    void fail(std::string_view command_text, int line_number, std::string_view message);
    void print(const std::string& json_line);

    FrameLoop& frames_;
    std::ostream& out_;
    int failures_ = 0;
    bool keep_running_ = true;
};

}  // namespace dl
