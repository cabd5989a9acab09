// Headless start-up to the end of the first frame of "City": the program itself, run as a script
// runs it, each run a fresh process with a fresh data folder, so nothing made by an earlier run
// (clips, glyphs, the content index) is reused. Its script runs one frame once City is active and
// then asks for a preference: the answer's line on standard output marks the first frame's end.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Runs the game once: the time to its first frame's answer, and to its exit.
bool run_once(const fs::path& program, double& first_frame_ms, double& process_ms) {
    const fs::path data = fs::temp_directory_path() / ("driftline_startup_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path script = data / "first_frame.txt";
    std::ofstream(script) << "frames 1\npref get startup\n";
    int out[2];
    if (::pipe(out) != 0) return false;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "--headless", "--data-dir", data.c_str(), "--scene", "City",
                "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char c = 0;
    first_frame_ms = -1;
    // The first byte of the answer: the frame before it is over.
    if (::read(out[0], &c, 1) == 1) first_frame_ms = ms_since(start);
    while (::read(out[0], &c, 1) == 1) {
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    process_ms = ms_since(start);
    fs::remove_all(data);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && first_frame_ms >= 0;
}

void BM_HeadlessStartupToFirstFrame(benchmark::State& state) {
    const fs::path program = fs::path(DL_BINARY_DIR) / "driftline";
    double wall = 0, first = 0;
    for (auto _ : state) {
        double f = 0, w = 0;
        if (!run_once(program, f, w)) {
            state.SkipWithError("driftline did not run to its first frame (is it built?)");
            return;
        }
        wall += w;
        first += f;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = first / n;
    state.counters["process_ms"] = wall / n;
}
BENCHMARK(BM_HeadlessStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
