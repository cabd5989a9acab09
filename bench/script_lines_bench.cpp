// Cost of splitting a script into lines, per byte: short lines, one line at the length limit
// (kept), and lines far over it (refused). Each byte should be looked at once, so the cost per
// byte stays flat as the line grows; scanning the whole held line after every read made a 100 MB
// line take half a minute.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/ScriptLines.h"

namespace {

// An unnamed file with the script in it, read from its start by every iteration.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& bytes) : file_(std::tmpfile()) {
        if (file_ != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), file_);
            std::fflush(file_);
        }
    }
    ~ScriptFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    bool ok() const { return file_ != nullptr; }
    int rewound() const {
        ::lseek(::fileno(file_), 0, SEEK_SET);
        return ::fileno(file_);
    }

private:
    std::FILE* file_;
};

void read_all(benchmark::State& state, const std::string& script) {
    const ScriptFile file(script);
    if (!file.ok()) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : state) {
        dl::ScriptLines lines(file.rewound(), [](int, const std::string&) {});
        std::string line;
        std::size_t count = 0;
        while (lines.next(line)) ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}

// 10 MB of 20-byte commands.
void BM_ShortLines(benchmark::State& state) {
    std::string script;
    while (script.size() < 10'000'000) script += "key press Space #1\n";
    read_all(state, script);
}
BENCHMARK(BM_ShortLines)->Unit(benchmark::kMillisecond);

// One line of the given length followed by a short one; up to the limit it is kept, beyond it
// it is refused.
void BM_OneLongLine(benchmark::State& state) {
    read_all(state, std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\nframes 1\n");
}
BENCHMARK(BM_OneLongLine)
    ->Arg(1 << 10)
    ->Arg(dl::ScriptLines::max_line_bytes)
    ->Arg(16 << 20)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
