// What City's twelve missions cost a frame. Both sides run in this one program on the same map:
// "with_missions" has mission 11 running (its first ring current, the arrow aimed, the countdown
// label rewritten each frame, about 150 rings waiting inactive); "without_missions" is City with
// every mission object removed. Their difference is the missions' share; goal: under 0.05 ms.
// The player's car stands parked at mission 11's start marker on both sides (placed there,
// stopped, and left to settle before the clock runs), so the car, the police car that chases it
// and the physics do the same work and only the missions differ; `car_x`, `car_z` and `mph` show
// where it stood at the end. Every repetition loads City afresh and measures the same 600 frames,
// nine times over, the repetitions of both sides taking turns in random order; read the medians.
// `physics_objects` counts the physics world's collision objects: equal on both sides but for the
// one current ring and the two entry points, since inactive rings leave the world.
// BM_MissionFrameStep times the manager's own frame step alone.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "world/MissionManager.h"

#include "headless_engine.h"
#include "interleaved_main.h"

namespace {

using bench::kFrame;

struct HeadlessCity : bench::HeadlessEngine {
    HeadlessCity() {
        load("City");
        frames(150);  // past the spawn and the manager's toggle
    }
    dl::GameObject* find(const char* name) const { return engine->scene().find_path(name); }
    MissionManager& manager() const { return *find("Missions")->get_component<MissionManager>(); }
    void start_last_mission() {
        MissionManager& m = manager();
        m.GorevSec(MissionManager::MissionCount - 1);
        m.GorevBaslat();
        m.Zaman = 1e6f;  // never runs out while measured
    }
    void remove_missions() {
        for (const char* name : {"Missions", "MissionToggle", "MissionRoutes", "MissionStarts", "MissionArrow",
                                 "MissionCanvas", "MissionEntry0", "MissionEntry1"})
            if (dl::GameObject* o = find(name)) engine->destroy(*o);
        engine->frame(kFrame);
    }
    // Where the car is parked on both sides: mission 11's start marker, upright, facing its yaw.
    struct Pose {
        dl::Vec3 position;
        float yaw = 0;
    };
    Pose parking() const {
        const auto& markers = manager().Pozisyonlar;
        const dl::GameObject* marker = markers.empty() ? nullptr : markers.back().get();
        if (!marker) return {};
        return {marker->transform().position(), marker->transform().euler_angles().y};
    }
    dl::GameObject* car() const { return engine->scene().find_with_tag("Player"); }
    void park(const Pose& pose) {
        dl::GameObject* player = car();
        if (!player) return;
        player->transform().set_position(pose.position);
        player->transform().set_euler_angles({0, pose.yaw, 0});
        if (auto* body = player->get_component<dl::RigidBody>()) {
            body->set_velocity({});
            body->set_angular_velocity({});
        }
    }
    int physics_objects() const {
        return dl::physics_world(*find("StartMarker")).bullet().getNumCollisionObjects();
    }
};

void BM_CityFrame(benchmark::State& state) {
    const bool with_missions = state.range(0) != 0;
    HeadlessCity city;
    const HeadlessCity::Pose pose = city.parking();
    if (with_missions) city.start_last_mission();
    else city.remove_missions();
    city.park(pose);  // the mission's start put it there already; this also stops it
    city.frames(120);  // the suspension settles
    for (auto _ : state) city.engine->frame(kFrame);
    state.counters["physics_objects"] = city.physics_objects();
    state.counters["objects"] = static_cast<double>(city.engine->scene().object_count());
    if (dl::GameObject* car = city.car()) {
        state.counters["car_x"] = car->transform().position().x;
        state.counters["car_z"] = car->transform().position().z;
        if (auto* body = car->get_component<dl::RigidBody>()) state.counters["mph"] = 2 * body->velocity().length();
    }
    if (with_missions) state.counters["seconds_left"] = city.manager().Zaman;
}
BENCHMARK(BM_CityFrame)
    ->ArgName("with_missions")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_MissionFrameStep(benchmark::State& state) {
    HeadlessCity city;
    city.start_last_mission();
    city.engine->frame(kFrame);
    MissionManager& m = city.manager();
    for (auto _ : state) m.update();
    benchmark::DoNotOptimize(m.Zaman);
}
BENCHMARK(BM_MissionFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_interleaved(argc, argv); }
