// What City's twelve missions cost a frame. Both sides run in this one program on the same map:
// "with_missions" has mission 11 running (its first ring current, the arrow aimed, the countdown
// label rewritten each frame, about 150 rings waiting inactive); "without_missions" is City with
// every mission object removed. Their difference is the missions' share; goal: under 0.05 ms.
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
#include "world/MissionManager.h"

#include "headless_engine.h"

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
    int physics_objects() const {
        return dl::physics_world(*find("StartMarker")).bullet().getNumCollisionObjects();
    }
};

void BM_CityFrame(benchmark::State& state) {
    const bool with_missions = state.range(0) != 0;
    HeadlessCity city;
    if (with_missions) city.start_last_mission();
    else city.remove_missions();
    for (int i = 0; i < 60; ++i) city.engine->frame(kFrame);
    for (auto _ : state) city.engine->frame(kFrame);
    state.counters["physics_objects"] = city.physics_objects();
    state.counters["objects"] = static_cast<double>(city.engine->scene().object_count());
    if (with_missions) state.counters["seconds_left"] = city.manager().Zaman;
}
BENCHMARK(BM_CityFrame)->ArgName("with_missions")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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

BENCHMARK_MAIN();
