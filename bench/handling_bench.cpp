// The handling suite: each car template, set up by the car controller, driven by the suite's
// scripted drivers through the drift handling goals (acceleration, braking, steady cornering,
// handbrake entry, a held drift and its exit, full lock at speed, a street corner). Counters
// carry the figures; a table per car (and per grip mode for the first-run car) follows the run.
//
//   BM_Handling/Car<n>            grip mode 0, the corner on the test ground
//   BM_HandlingGripMode/Car2/<m>  the first-run car in each of the six grip modes
//   BM_HandlingCityCorner/Car<n>  the corner driver through City's own corner (kCityCorner)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

// The drivers the handling test uses, built the same way.
#include "vehicle/handling_suite.cpp"

namespace {

constexpr int kFirstRunCar = 2;
constexpr int kLastCar = 11;

// By car, then grip mode, so Car10 follows Car9.
std::map<std::pair<int, int>, handling::Figures>& table() {
    static std::map<std::pair<int, int>, handling::Figures> t;
    return t;
}

void report(benchmark::State& state, const handling::Figures& f) {
    state.counters["zero_to_60_s"] = f.zero_to_60_s;
    state.counters["brake_60_m"] = f.brake_60_m;
    state.counters["handbrake_60_m"] = f.handbrake_60_m;
    state.counters["grip_g_40"] = f.grip_g_40;
    state.counters["grip_g_60"] = f.grip_g_60;
    state.counters["entry_yaw_deg"] = f.entry_yaw_deg;
    state.counters["entry_speed_loss"] = f.entry_speed_loss;
    state.counters["entry_worst_deg"] = f.entry_worst_deg;
    state.counters["entry_long_loss"] = f.entry_long_loss;
    state.counters["hold_angle_deg"] = f.hold_angle_deg;
    state.counters["hold_radius_m"] = f.hold_radius_m;
    state.counters["hold_s"] = f.hold_s;
    state.counters["corner_ok"] = f.corner_ok;
    state.counters["exit_s"] = f.exit_s;
}

void BM_Handling(benchmark::State& state) {
    const int car = static_cast<int>(state.range(0));
    handling::Figures f;
    for (auto _ : state) f = handling::measure(car, 0);
    report(state, f);
    table()[{car, 0}] = f;
}
BENCHMARK(BM_Handling)->ArgName("Car")->DenseRange(0, kLastCar)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HandlingGripMode(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    handling::Figures f;
    for (auto _ : state) f = handling::measure(kFirstRunCar, mode);
    report(state, f);
    table()[{kFirstRunCar, mode}] = f;
}
BENCHMARK(BM_HandlingGripMode)->ArgName("Car2/mode")->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HandlingCityCorner(benchmark::State& state) {
    const int car = static_cast<int>(state.range(0));
    handling::Figures f;
    try {
        for (auto _ : state) handling::drift_corner(car, 0, handling::kCityCorner, true, f);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["corner_ok"] = f.corner_ok;
    state.counters["corner_mph"] = f.corner_mph;
    state.counters["corner_angle_deg"] = f.corner_angle_deg;
    state.counters["corner_off_m"] = f.corner_off_m;
}
BENCHMARK(BM_HandlingCityCorner)->ArgName("Car")->DenseRange(0, kLastCar)->Iterations(1)->Unit(benchmark::kSecond);

void print_table() {
    std::printf("\n%-12s %7s %7s %7s %6s %6s %7s %6s %6s %6s %7s %7s %6s %6s %7s %7s %6s %6s\n", "car / mode", "0-60 s", "brk m",
                "hbrk m", "g@40", "g@60", "entry", "loss", "worst", "loss.7", "hold", "rad m", "hold s", "hmph", "exit s", "spin",
                "rec s", "corner");
    for (const auto& [key, f] : table()) {
        const std::string name = "Car" + std::to_string(key.first) + " mode " + std::to_string(key.second);
        std::printf("%-12s %7.2f %7.1f %7.1f %6.2f %6.2f %7.1f %6.2f %6.1f %6.2f %7.1f %7.1f %6.2f %6.1f %7.2f %7.1f %6.2f %6.0f\n",
                    name.c_str(), f.zero_to_60_s, f.brake_60_m, f.handbrake_60_m, f.grip_g_40, f.grip_g_60, f.entry_yaw_deg,
                    f.entry_speed_loss, f.entry_worst_deg, f.entry_long_loss, f.hold_angle_deg, f.hold_radius_m, f.hold_s, f.hold_mph, f.exit_s, f.spin_angle_deg,
                    f.spin_recover_s, f.corner_ok);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_table();
    return 0;
}
