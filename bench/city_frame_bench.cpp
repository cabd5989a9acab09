// Headless frames on "City" with every engine system the app starts (null renderer, silent
// audio), the player car at full throttle along a lane of the drift lot:
//   BM_CityFrame            a frame's cost, and the UI's share of it (the UI system's hooks timed
//                           inside those same frames, less what the timing itself costs), driving
//                           and standing. The fuel countdown is held off: a fuel pause runs the
//                           game at a hundredth of its speed and would be measured instead;
//   BM_CityExtraCars        N more physics-wheel cars (a body, a box and four wheels, standing or
//                           driving) on a pad beside the map in the same physics world: the cost
//                           of one car's step over the map's step without them, and how many
//                           times faster than real time the map then runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Modules.h"
#include "core/Scene.h"
#include "flow/Showing.h"
#include "input/Input.h"
#include "physics/PhysicsWheel.h"
#include "physics/PrimitiveColliders.h"
#include "physics/RigidBody.h"
#include "prefs/PreferenceStore.h"
#include "services/LaunchOptions.h"
#include "ui/FontFolder.h"
#include "ui/UiSystem.h"

namespace {

using namespace dl;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
// A lane across the drift lot with no ramp, barrier or pylon in it.
constexpr float kLaneX = 76;
constexpr float kLaneStartZ = -55;
constexpr float kLaneEndZ = 50;
// The extra cars' pad, well away from the map's own scenery.
constexpr Vec3 kPad{3000, 0, 0};
constexpr float kPadSize = 600;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Passes every frame hook on to a system and adds up the time spent in it. One around a system
// that does nothing measures what the timing adds, which is taken off.
class TimedSystem final : public System {
public:
    explicit TimedSystem(System& inner) : inner_(inner) {}
    Clock::duration spent{};

    void begin_frame(float dt) override { timed([&] { inner_.begin_frame(dt); }); }
    void before_fixed_step() override { timed([&] { inner_.before_fixed_step(); }); }
    void fixed_step(float dt) override { timed([&] { inner_.fixed_step(dt); }); }
    void after_fixed_steps() override { timed([&] { inner_.after_fixed_steps(); }); }
    void ik_pass() override { timed([&] { inner_.ik_pass(); }); }
    void render() override { timed([&] { inner_.render(); }); }
    void end_frame() override { timed([&] { inner_.end_frame(); }); }
    void scene_unloading(Scene& s) override { inner_.scene_unloading(s); }
    void scene_activated(Scene& s) override { inner_.scene_activated(s); }
    void scene_activating(Scene& s) override { inner_.scene_activating(s); }
    void idle_frame() override { inner_.idle_frame(); }

private:
    template <class F>
    void timed(F&& f) {
        const auto t0 = Clock::now();
        f();
        spent += Clock::now() - t0;
    }
    System& inner_;
};

class NoSystem final : public System {};

struct HeadlessCity {
    PreferenceStore prefs;   // memory only
    ContentLibrary content{std::string(DL_SOURCE_DIR) + "/content"};
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);
    std::vector<std::unique_ptr<System>> systems;
    UiSystem* ui = nullptr;
    TimedSystem* ui_timer = nullptr;
    NoSystem nothing;
    TimedSystem* timer_alone = nullptr;
    GameObject* car = nullptr;
    RigidBody* body = nullptr;

    HeadlessCity() {
        prefs.make_current();
        LaunchOptions options;
        options.keyboard = true;   // the car reads the keyboard
        set_launch_options(options);
        set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        engine->set_content(&content);
        engine->set_blocking_loads(true);
        RunOptions run;
        run.headless = true;
        for (const auto& f : system_factories())
            if (auto s = f.make(*engine, run)) {
                if (auto* u = dynamic_cast<UiSystem*>(s.get())) {
                    // The UI system runs in its place in the order, through its timer.
                    ui = u;
                    auto timer = std::make_unique<TimedSystem>(*u);
                    ui_timer = timer.get();
                    engine->add_system(*timer);
                    systems.push_back(std::move(s));
                    systems.push_back(std::move(timer));
                    auto alone = std::make_unique<TimedSystem>(nothing);
                    timer_alone = alone.get();
                    engine->add_system(*alone);
                    systems.push_back(std::move(alone));
                    continue;
                }
                engine->add_system(*s);
                systems.push_back(std::move(s));
            }
        auto load = engine->load_scene_async("City");
        while (!load->done && !load->failed) engine->frame(kFrame);
        for (int i = 0; i < 30; ++i) engine->frame(kFrame);   // the spawner places the car
        car = find_with_tag("Player");
        body = car ? car->get_component<RigidBody>() : nullptr;
        if (body) restart();
    }
    ~HeadlessCity() {
        input().release_all();
        engine.reset();  // objects go before the systems they talk to
        systems.clear();
    }
    void restart() {
        car->transform().set_position({kLaneX, 0.06f, kLaneStartZ});
        car->transform().set_rotation({});
        body->set_velocity({});
        body->set_angular_velocity({});
    }
    void keep_on_lane() {
        const Vec3 p = car->transform().position();
        if (p.z > kLaneEndZ || std::fabs(p.x - kLaneX) > 8 || p.y < -5) restart();
        // Online, the countdown would stop the drive for a fuel pause.
        if (Showing* s = Showing::NotDeleted.get(); s && s->Second < 600) s->Second = 3600;
    }
};

void BM_CityFrame(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    HeadlessCity city;
    if (!city.body || !city.ui) {
        state.SkipWithError("City has no player car or no UI system");
        return;
    }
    input().release_all();
    if (driving) input().press_key("W");
    for (int i = 0; i < 120; ++i) city.engine->frame(kFrame);
    Clock::duration frame_time{};
    city.ui_timer->spent = {};
    city.timer_alone->spent = {};
    std::int64_t frames = 0;
    double slow_frames = 0;
    for (auto _ : state) {
        city.keep_on_lane();
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) city.engine->frame(kFrame);
        frame_time += Clock::now() - t0;
        frames += 60;
        if (city.engine->time().time_scale != 1) slow_frames += 60;
    }
    input().release_all();
    const double n = static_cast<double>(frames);
    const double timing = micros(city.timer_alone->spent) / n;
    // Both timers' own cost is in the frame: the UI's and the one timing nothing.
    state.counters["frame_us"] = micros(frame_time) / n - 2 * timing;
    state.counters["ui_us"] = micros(city.ui_timer->spent) / n - timing;
    state.counters["timing_us"] = timing;
    state.counters["mph"] = city.body->velocity().length() * 2;
    state.counters["ui_nodes"] = static_cast<double>(city.ui->node_count());
    // Frames that ran slowed down (a pause): none, or the figure is not a driving frame's.
    state.counters["slow_frames"] = slow_frames;
}
BENCHMARK(BM_CityFrame)->ArgName("driving")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A bare physics-wheel car: the cost of a body, its box and four wheels, without a controller.
struct ExtraCar {
    GameObject* root = nullptr;
    RigidBody* body = nullptr;
    std::array<PhysicsWheel*, 4> wheels{};
    Vec3 start;
};

ExtraCar add_extra_car(Scene& scene, Vec3 at, int index) {
    ExtraCar car;
    car.start = at;
    GameObject& root = scene.create_object("ExtraCar" + std::to_string(index));
    root.transform().set_position(at);
    Scene::Batch batch(scene);
    auto& body = root.add_component<RigidBody>();
    body.mass = 1200;
    body.drag = 0.05f;
    auto& box = root.add_component<BoxCollider>();
    box.center = {0, 0.55f, 0};
    box.size = {1.8f, 0.6f, 4.2f};
    const Vec3 spots[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.create_object("Wheel" + std::to_string(i), &root.transform());
        w.transform().set_local_position(spots[i]);
        auto& wheel = w.add_component<PhysicsWheel>();
        wheel.radius = 0.35f;
        wheel.suspension_distance = 0.2f;
        wheel.suspension_spring = {35000, 4500, 0.5f};
        car.wheels[i] = &wheel;
    }
    car.root = &root;
    car.body = &body;
    return car;
}

struct CityWithCars : HeadlessCity {
    std::vector<ExtraCar> cars;

    CityWithCars(int count, bool driving) {
        Scene& scene = engine->scene();
        GameObject& pad = scene.create_object("ExtraCarsPad");
        pad.transform().set_position(kPad + Vec3{0, -0.5f, 0});
        pad.add_component<BoxCollider>().size = {kPadSize, 1, kPadSize};
        // Rows of ten, 6 m apart across and 12 m along: each driving car has its own lane.
        for (int i = 0; i < count; ++i) {
            const Vec3 at = kPad + Vec3{(static_cast<float>(i % 10) - 4.5f) * 6, 0.1f, -250 + static_cast<float>(i / 10) * 12};
            cars.push_back(add_extra_car(scene, at, i));
        }
        for (ExtraCar& c : cars)
            for (int i = 2; i < 4; ++i) c.wheels[i]->motor_torque = driving ? 300 : 0;
        for (int i = 0; i < 50; ++i) engine->frame(kStep);
    }
    // Back to the start once a car has driven 120 m: the pad never runs out.
    void keep_on_pad() {
        for (ExtraCar& c : cars) {
            const Vec3 p = c.root->transform().position();
            if ((p - c.start).length() > 120 || p.y < -5) {
                c.root->transform().set_position(c.start);
                c.root->transform().set_rotation({});
                c.body->set_velocity({});
                c.body->set_angular_velocity({});
            }
        }
    }
};

// Two copies of City side by side, one with the extra cars, one without: a car's step is what
// the map's step with the cars costs over the same map's step without them, per car. The player
// car drives in both.
void BM_CityExtraCars(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool driving = state.range(1) != 0;
    CityWithCars with(count, driving);
    CityWithCars without(0, false);
    if (!with.body || !without.body) {
        state.SkipWithError("City has no player car");
        return;
    }
    input().release_all();
    input().press_key("W");
    Clock::duration with_time{}, without_time{};
    std::int64_t steps = 0;
    for (auto _ : state) {
        with.keep_on_lane();
        without.keep_on_lane();
        with.keep_on_pad();
        const auto t0 = Clock::now();
        for (int i = 0; i < 20; ++i) with.engine->frame(kStep);
        const auto t1 = Clock::now();
        for (int i = 0; i < 20; ++i) without.engine->frame(kStep);
        const auto t2 = Clock::now();
        with_time += t1 - t0;
        without_time += t2 - t1;
        steps += 20;
    }
    input().release_all();
    const double n = static_cast<double>(steps);
    state.counters["map_step_us"] = micros(with_time) / n;
    state.counters["bare_map_step_us"] = micros(without_time) / n;
    if (count > 0) state.counters["us_per_car_step"] = (micros(with_time) - micros(without_time)) / n / count;
    // At 60 frames a second of game time (a step every 1.2 frames), as a headless run goes.
    const double frame_us = micros(with_time) / n * (kFrame / kStep);
    state.counters["times_real_time"] = 1e6 * kFrame / frame_us;
    double mph = 0;
    for (const ExtraCar& c : with.cars) mph += c.body->velocity().length() * 2;
    if (count > 0) state.counters["extra_mph"] = mph / count;
}
BENCHMARK(BM_CityExtraCars)
    ->ArgNames({"cars", "driving"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

// City with 50 driving extra cars at the headless frame rate (1/60 s frames): a minute of game
// time, and how many times faster than real time it runs.
void BM_CityFiftyCarsMinute(benchmark::State& state) {
    CityWithCars city(50, true);
    if (!city.body) {
        state.SkipWithError("City has no player car");
        return;
    }
    input().release_all();
    input().press_key("W");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 3600; ++i) {
            if (i % 60 == 0) {
                city.keep_on_lane();
                city.keep_on_pad();
            }
            city.engine->frame(kFrame);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    input().release_all();
    state.counters["times_real_time"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_CityFiftyCarsMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
