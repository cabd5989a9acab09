// Cost of one driver figure's animation per frame: the clip sampled onto its bones, both hands
// bent onto the steering wheel by the two-bone solver, and the skin's bone palette and bounds
// refreshed for drawing (the vertices themselves are skinned on the GPU). The figure is the real
// one of car 2, in the empty scene, with the wheel turning. For scale, the same figure skinned
// vertex by vertex on the CPU, which the renderer does not do.
#include <benchmark/benchmark.h>

#include <cmath>

#include "anim/Animator.h"
#include "anim/SkinnedMeshRenderer.h"
#include "anim/Skinning.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "headless_engine.h"
#include "prefs/PreferenceStore.h"
#include "world/IKInteractionControlling.h"

namespace {

struct Driver {
    dl::PreferenceStore prefs;  // memory only
    bench::HeadlessEngine game;
    dl::Animator* animator = nullptr;
    dl::Component* hands = nullptr;
    dl::SkinnedMeshRenderer* skin = nullptr;
    dl::Transform* wheel = nullptr;
    dl::Transform* hand = nullptr;
    dl::Transform* target = nullptr;

    Driver() {
        prefs.make_current();
        if (!game.load("Bos")) return;
        dl::GameObject* car = dl::instantiate("Car2", {0, 0.5f, 0}, dl::Quat::identity());
        if (!car) return;
        game.frames(2);
        dl::Transform* figure = car->transform().find("Chassis/Shell/Driver0");
        wheel = car->transform().find("Chassis/Shell/SteeringWheel");
        hand = car->transform().find("Chassis/Shell/Driver0/Hips/Spine/Chest/UpperArmL/ForearmL/HandL");
        target = car->transform().find("Chassis/Shell/SteeringWheel/HandTargetL");
        if (!figure || !wheel || !hand || !target) return;
        animator = figure->game_object().get_component<dl::Animator>();
        hands = figure->game_object().get_component<IKInteractionControlling>();
        skin = figure->game_object().get_component<dl::SkinnedMeshRenderer>();
    }
    bool ready() const { return animator && hands && skin && skin->bound() && wheel; }
};

void BM_DriverSkinningAndIk(benchmark::State& state) {
    Driver d;
    if (!d.ready()) {
        state.SkipWithError("car 2's driver figure did not load");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        t += 1 / 60.0f;
        d.wheel->set_local_rotation(dl::quat_from_euler(0, 0, 100 * std::sin(t)));
        // The frame's IK pass for this figure, as the engine and the animation system run it.
        d.hands->on_animator_ik();
        d.animator->advance(1 / 60.0f);
        d.animator->solve_ik();
        d.skin->refresh_pose();
        benchmark::DoNotOptimize(d.skin->palette().data());
    }
    // The work was done: the hand ended on the turned wheel's rim.
    state.counters["hand_off_target_mm"] = 1000.0 * dl::distance(d.hand->position(), d.target->position());
    state.counters["bones"] = static_cast<double>(d.skin->palette().size());
    state.counters["vertices"] = static_cast<double>(d.skin->skin()->mesh.vertices.size());
}
BENCHMARK(BM_DriverSkinningAndIk)->Unit(benchmark::kMicrosecond);

void BM_DriverVerticesSkinnedOnTheCpu(benchmark::State& state) {
    Driver d;
    if (!d.ready()) {
        state.SkipWithError("car 2's driver figure did not load");
        return;
    }
    for (auto _ : state) {
        auto positions = dl::skin_positions(*d.skin->skin(), d.skin->palette());
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_DriverVerticesSkinnedOnTheCpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
