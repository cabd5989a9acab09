#pragma once
// A main for benchmarks whose sides are compared with one another: their repetitions take turns
// in random order, so a machine that slows down part way (other work starting) weighs on every
// side alike instead of on whichever ran then. A flag on the command line still wins.
#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

inline int run_interleaved(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
