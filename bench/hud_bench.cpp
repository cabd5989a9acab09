// A driving frame of the level HUD, headless: the dashboard with its gear, speed, drift and camera
// texts, two needles on dials, the nitro gauge and flame, the pulsing drift panel and the grip
// selector on a canvas, driven by a player car whose speed, revs and drift points change every
// frame. Measured: the whole frame, and the UI's share of it alone (layout, routing, text layout
// and filling the draw list). Counters: texts laid out per frame against texts whose string
// changed, so a text that did not change is seen not to be laid out again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "driving_ui/AndroidPhone.h"
#include "driving_ui/DashboardDisplay.h"
#include "input/Input.h"
#include "physics/PhysicsWheel.h"
#include "prefs/PreferenceStore.h"
#include "render/Camera.h"
#include "render/DrawList2D.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Dropdown.h"
#include "ui/FontFolder.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TextMesh.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"
#include "vehicle/CarPhysics.h"

namespace {

// The world both benchmarks drive: one player car, one canvas and the dashboard that ties them
// together. The constructor builds everything, drive() changes the car's figures before a frame,
// and strings() is read before and after it to count changed texts. The raw pointers refer to
// components in the engine's scene, so they hold only while that scene is kept.
struct HudWorld {
    dl::Engine engine;
    dl::PreferenceStore store;
    // Built from the engine and declared after it, so it is also destroyed before it.
    dl::UiSystem ui{engine};
    CarPhysics* car = nullptr;
    dl::AudioSource* engine_sound = nullptr;
    DashboardDisplay* dash = nullptr;
    // Filled only by text(), in creation order, and not changed after construction; strings() and
    // changed() rely on that fixed order.
    std::vector<dl::Text*> texts;
    // When false, drive() leaves the dashboard's drift fields alone, while speed, gear and pitch
    // still change.
    bool drifting = true;
    int frame = 0;

    // Makes an object under the parent with a rectangle pinned to one point, since both anchors
    // are equal. The offsets below are negative from an anchor at 1 and positive from one at 0,
    // which keeps them inside the canvas.
    dl::GameObject& add(dl::GameObject& parent, const std::string& name, dl::Vec2 anchor, dl::Vec2 pos, dl::Vec2 size) {
        dl::GameObject& go = engine.scene().create_object(name, &parent.transform());
        auto& r = go.add_component<dl::UiRect>();
        r.anchor_min = r.anchor_max = anchor;
        r.anchored_position = pos;
        r.size = size;
        return go;
    }
    // Goes through add() for the rectangle, then records the text in `texts` so its string is
    // tracked. The box is 300 wide and one and a half font sizes high: size 56 gives 84.
    dl::Text& text(dl::GameObject& parent, const std::string& name, dl::Vec2 anchor, dl::Vec2 pos, float size) {
        auto& t = add(parent, name, anchor, pos, {300, size * 1.5f}).add_component<dl::Text>();
        t.font_size = size;
        t.bold = true;
        t.outline = true;
        texts.push_back(&t);
        return t;
    }

    // With the UI system in the engine's frame, or stepped by hand.
    explicit HudWorld(bool ui_in_frame) {
        store.make_current();
        dl::set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        // A fixed size keeps the layout, and so the counters, the same from one machine to the
        // next.
        dl::input().set_window_size(1280, 720);
        dl::Scene& s = engine.scene();

        dl::GameObject& player = s.create_object("PlayerCar");
        player.set_tag("Player");
        {
            // This batch spans the car and its wiring, and closes with the block, before any of
            // the HUD is built.
            dl::Scene::Batch batch(s);
            car = &player.add_component<CarPhysics>();
            car->set_enabled(false);  // the bench writes its speed values
            engine_sound = &s.create_object("EngineSound", &player.transform()).add_component<dl::AudioSource>();
            car->Engine = *engine_sound;
            for (int i = 0; i < 4; ++i)
                car->WheelsColliders.emplace_back(
                    s.create_object("Wheel" + std::to_string(i), &player.transform()).add_component<dl::PhysicsWheel>());
        }

        dl::GameObject& canvas = s.create_object("Hud");
        canvas.add_component<dl::Canvas>();
        dl::Text& gear = text(canvas, "Gear", {0.5f, 1}, {0, -130}, 32);
        dl::Text& speed = text(canvas, "Speed", {0.5f, 1}, {0, -60}, 56);
        dl::UiRect* needles[2] = {};
        for (int i = 0; i < 2; ++i) {
            // The dials sit at x -110 and 110; being 200 wide, they leave a gap of 20 between
            // them.
            auto& dial = add(canvas, "Dial" + std::to_string(i), {0.5f, 1}, {-110.0f + 220.0f * i, -110}, {200, 200});
            auto& ring = dial.add_component<dl::Image>();
            ring.shape = dl::ImageShape::ring;
            ring.raycast_target = false;
            auto& n = add(dial, "Needle", {0.5f, 0.5f}, {0, 0}, {8, 90});
            // The pivot is at one end of the 90-long needle and its anchor at the dial's middle,
            // so it turns about the dial's centre.
            n.get_component<dl::UiRect>()->pivot = {0.5f, 1};
            n.add_component<dl::Image>().raycast_target = false;
            needles[i] = n.get_component<dl::UiRect>();
        }
        auto& gauge = add(canvas, "NitroGauge", {1, 0}, {-300, 110}, {200, 16}).add_component<dl::Image>();
        gauge.fill_amount = 0.6f;
        dl::GameObject& flame = add(canvas, "NitroFlame", {1, 0}, {-300, 140}, {64, 64});
        flame.add_component<dl::Image>().shape = dl::ImageShape::circle;
        for (int i = 0; i < 7; ++i) {
            // Seven buttons from x -50 to -530, 80 apart and 64 wide, which leaves 16 between
            // neighbours.
            auto& b = add(canvas, "Top" + std::to_string(i), {1, 0}, {-50.0f - 80.0f * i, 50}, {64, 64});
            b.add_component<dl::Image>().shape = dl::ImageShape::circle;
            b.add_component<dl::Button>();
        }
        dl::GameObject& panel = add(canvas, "DriftPanel", {0.5f, 0}, {0, 80}, {420, 120});
        panel.add_component<dl::Image>().color = {0, 0, 0, 0.4f};
        dl::Text& total = text(canvas, "DriftTotal", {0, 0}, {170, 40}, 26);
        dl::Text& money = text(canvas, "DriftMoney", {0, 0}, {170, 80}, 26);
        // Points and rating are children of the panel, so their anchors are fractions of its 420
        // by 120; the total and money above hang from the canvas instead.
        dl::Text& points = text(panel, "DriftPoints", {0.5f, 0.75f}, {0, 0}, 28);
        dl::Text& rating = text(panel, "DriftRating", {0.5f, 0.3f}, {0, 0}, 36);
        dl::Text& camera_name = text(canvas, "CameraName", {1, 0}, {-200, 200}, 18);
        auto& grip = add(canvas, "GripMode", {1, 0}, {-200, 250}, {200, 40}).add_component<dl::Dropdown>();
        grip.options = {"Normal", "Sport", "Drift", "Race", "Ice", "Snow"};

        std::vector<dl::GameObject*> cameras, views, viewpoints;
        for (int i = 0; i < 6; ++i) {
            dl::GameObject& cam = s.create_object("Camera" + std::to_string(i));
            cam.add_component<dl::Camera>();
            // Only the first camera starts switched on.
            cam.set_active(i == 0);
            cameras.push_back(&cam);
        }
        // The views hang from the last of the six cameras, so index 5 must follow the camera count
        // above.
        for (int i = 0; i < 4; ++i) views.push_back(&s.create_object("View" + std::to_string(i), &cameras[5]->transform()));
        for (int i = 0; i < 12; ++i) viewpoints.push_back(&s.create_object("Viewpoint" + std::to_string(i)));

        dl::GameObject& features = s.create_object("Features");
        features.set_tag("Features");
        // A local of the constructor itself, so this batch stays open until every dashboard field
        // below is set and the UI system, if wanted, is added.
        dl::Scene::Batch batch(s);
        features.add_component<AndroidPhone>();
        dash = &features.add_component<DashboardDisplay>();
        dash->TextingMeter = {gear, speed};
        dash->TextingDrift = {total, money, points, rating};
        dash->RPMNeedle = *needles[0];
        dash->KMHNeedle = *needles[1];
        dash->Shifter = gauge;
        dash->NitroImage = flame;
        dash->Panelling = panel;
        dash->WheelsPhysics = grip;
        dash->TextingKamera = camera_name;
        for (auto* c : cameras) dash->Kameralar.emplace_back(c);
        for (auto* v : views) dash->Randomation.emplace_back(v);
        for (auto* p : viewpoints) dash->Actioning.emplace_back(p);
        // Left out for BM_HudUiShare, which calls the UI steps itself; adding it there would run
        // them inside engine.frame() as well.
        if (ui_in_frame) engine.add_system(ui);
    }
    // Runs before the members are destroyed, so the engine lets go of `ui` while both still exist.
    ~HudWorld() { engine.remove_system(ui); }

    // What driving changes before a frame: speed rising and falling, the revs, a drift growing.
    void drive() {
        ++frame;
        // Swings between 20 and 100 mph, one full cycle in about 628 frames, or some ten seconds
        // at 60 frames a second.
        const float mph = 60 + 40 * std::sin(static_cast<float>(frame) * 0.01f);
        car->Mph = mph;
        car->Kmh = mph * 1.65f;
        // The cast drops the fraction: 20 mph gives gear 1, 60 gives 3 and 100 gives 4, so the
        // gear text changes far less often than the speed.
        car->CurrentGear = 1 + static_cast<int>(mph / 30);
        // From about 0.93 at 20 mph to 1.47 at 100.
        engine_sound->pitch = 0.8f + mph / 150;
        if (drifting) {
            dash->Kaymaying += 5;
            // Written again on each drifting frame, not just once, so the drift has the same time
            // left at the start of each.
            dash->Timering = 5;
        }
    }

    // Returns copies, because the next frame may overwrite the texts and the old strings are still
    // needed for the comparison.
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (const dl::Text* t : texts) out.push_back(t->text);
        return out;
    }
};

// Counts the positions whose strings differ: {"3", "60"} against {"3", "61"} gives 1. `b` must be
// at least as long as `a`, which holds for two snapshots of the same world.
int changed(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

// Call it after the timing loop, when the iteration count is final. Layouts and changes are totals
// for the run and are divided by it, so 2,000 layouts in 1,000 frames show as 2; vertices and
// commands describe just the last frame drawn.
void report(benchmark::State& state, const HudWorld& hud, std::uint64_t layouts, std::uint64_t changes) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["texts"] = static_cast<double>(hud.texts.size());
    state.counters["layouts/frame"] = static_cast<double>(layouts) / frames;
    state.counters["changed/frame"] = static_cast<double>(changes) / frames;
    state.counters["vertices"] = static_cast<double>(dl::ui_draw_list().vertices.size());
    state.counters["commands"] = static_cast<double>(dl::ui_draw_list().commands.size());
}

// The whole headless frame: dashboard, the rest of the frame loop and the UI.
void BM_HudDashboardFrame(benchmark::State& state) {
    HudWorld hud(true);
    hud.drifting = state.range(0) != 0;
    // Warm-up frames, so the first layout of each text falls before the counter is read below.
    for (int i = 0; i < 3; ++i) hud.engine.frame(1.0f / 60);
    std::uint64_t changes = 0;
    // The counter is static and shared by every world in the process, so only the difference from
    // this reading belongs to the run.
    const std::uint64_t layouts0 = dl::TextMesh::total_layouts();
    for (auto _ : state) {
        // Must come before drive() and the frame, or the changes they cause would be missed.
        const auto before = hud.strings();
        hud.drive();
        hud.engine.frame(1.0f / 60);
        changes += static_cast<std::uint64_t>(changed(before, hud.strings()));
        benchmark::DoNotOptimize(dl::ui_draw_list().vertices.data());
    }
    report(state, hud, dl::TextMesh::total_layouts() - layouts0, changes);
}
BENCHMARK(BM_HudDashboardFrame)->Arg(1)->Arg(0)->ArgName("drifting")->Unit(benchmark::kMicrosecond);

// The UI's share of that frame alone: the dashboard's frame runs untimed, then the UI steps are
// timed by hand.
void BM_HudUiShare(benchmark::State& state) {
    HudWorld hud(false);
    hud.drifting = state.range(0) != 0;
    // The engine's frame does not include the UI here, so the warm-up also lays out and renders by
    // hand.
    for (int i = 0; i < 3; ++i) {
        hud.engine.frame(1.0f / 60);
        hud.ui.layout();
        hud.ui.render();
    }
    std::uint64_t changes = 0;
    const std::uint64_t layouts0 = dl::TextMesh::total_layouts();
    for (auto _ : state) {
        const auto before = hud.strings();
        hud.drive();
        hud.engine.frame(1.0f / 60);
        // The dashboard runs in engine.frame(), so its new strings are compared here; their
        // layouts follow in the UI steps of the same iteration, which keeps the two counters in
        // step.
        changes += static_cast<std::uint64_t>(changed(before, hud.strings()));
        // Input is moved on by hand before the clock starts, ready for the UI steps but not part
        // of their time.
        dl::input().begin_frame(1.0f / 60);
        dl::input().end_fixed_steps();
        const auto t0 = std::chrono::steady_clock::now();
        hud.ui.layout();
        hud.ui.route_pointers();
        hud.ui.tick_widgets(1.0f / 60);
        // Last of the steps, so the draw list includes what the widgets changed in this tick.
        hud.ui.render();
        benchmark::DoNotOptimize(dl::ui_draw_list().vertices.data());
        // Takes seconds and is needed once in each iteration, because UseManualTime below makes
        // the library report this value instead of its own clock.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, hud, dl::TextMesh::total_layouts() - layouts0, changes);
}
BENCHMARK(BM_HudUiShare)->Arg(1)->Arg(0)->ArgName("drifting")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
