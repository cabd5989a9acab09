// The UI's share of a frame on a HUD-sized canvas: about 40 widgets (pedals, arrows, gauges,
// needles, drift panel, top-right buttons) of which 15 are texts, 3 of them changing every
// frame (speed, gear, drift points). Measured: routing three held fingers, layout, text layout
// and filling the draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "math/Math.h"
#include "render/DrawList2D.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FontFolder.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

struct Hud {
    dl::Engine engine;
    dl::UiSystem ui{engine};
    std::vector<dl::Text*> changing;
    dl::UiRect* needle = nullptr;
    int widgets = 0;

    dl::GameObject& add(dl::GameObject& parent, const std::string& name, dl::Vec2 anchor, dl::Vec2 pos, dl::Vec2 size) {
        dl::GameObject& go = engine.scene().create_object(name, &parent.transform());
        auto& r = go.add_component<dl::UiRect>();
        r.anchor_min = r.anchor_max = anchor;
        r.anchored_position = pos;
        r.size = size;
        ++widgets;
        return go;
    }
    dl::Text& text(dl::GameObject& parent, const std::string& name, dl::Vec2 anchor, dl::Vec2 pos, const std::string& s,
                   float size, bool bold) {
        auto& t = add(parent, name, anchor, pos, {260, size * 1.5f}).add_component<dl::Text>();
        t.text = s;
        t.font_size = size;
        t.bold = bold;
        t.outline = true;
        return t;
    }

    Hud() {
        dl::set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        dl::input().set_window_size(1280, 720);
        dl::GameObject& canvas = engine.scene().create_object("Hud");
        canvas.add_component<dl::Canvas>();
        // Pedals and arrows.
        const char* buttons[] = {"Gas", "Brake", "Back", "HandBrake", "Left", "Right"};
        const dl::Vec2 spots[] = {{-120, -160}, {-300, -90}, {-420, -90}, {-260, -280}, {-1140, -100}, {-960, -100}};
        for (int i = 0; i < 6; ++i) {
            auto& go = add(canvas, buttons[i], {1, 1}, spots[i], {150, 150});
            auto& img = go.add_component<dl::Image>();
            img.shape = i >= 4 ? (i == 4 ? dl::ImageShape::arrow_left : dl::ImageShape::arrow_right)
                               : dl::ImageShape::rounded_rectangle;
            go.add_component<dl::Button>();
            text(go, std::string(buttons[i]) + "Label", {0.5f, 0.5f}, {0, 0}, buttons[i], 18, true);
        }
        // Top right: pause, camera, lights, indicators, slow motion, nitro (with gauge).
        for (int i = 0; i < 7; ++i) {
            auto& go = add(canvas, "Top" + std::to_string(i), {1, 0}, {-50.0f - 80.0f * i, 50}, {64, 64});
            go.add_component<dl::Image>().shape = dl::ImageShape::circle;
            go.add_component<dl::Button>();
        }
        auto& gauge = add(canvas, "NitroGauge", {1, 0}, {-300, 110}, {200, 16});
        auto& fill = gauge.add_component<dl::Image>();
        fill.fill_amount = 0.6f;
        // Bottom centre: two needle gauges, speed and gear.
        for (int i = 0; i < 2; ++i) {
            auto& dial = add(canvas, "Dial" + std::to_string(i), {0.5f, 1}, {-110.0f + 220.0f * i, -110}, {200, 200});
            auto& ring = dial.add_component<dl::Image>();
            ring.shape = dl::ImageShape::ring;
            ring.raycast_target = false;
            auto& n = add(dial, "Needle", {0.5f, 0.5f}, {0, 0}, {8, 90});
            n.get_component<dl::UiRect>()->pivot = {0.5f, 1};
            n.add_component<dl::Image>().raycast_target = false;
            if (i == 0) needle = n.get_component<dl::UiRect>();
        }
        changing.push_back(&text(canvas, "Speed", {0.5f, 1}, {0, -60}, "000", 56, true));
        changing.push_back(&text(canvas, "Gear", {0.5f, 1}, {0, -130}, "1", 32, true));
        // Top centre: the drift panel; top left: money.
        auto& panel = add(canvas, "DriftPanel", {0.5f, 0}, {0, 80}, {420, 120});
        panel.add_component<dl::Image>().color = {0, 0, 0, 0.4f};
        text(panel, "Rating", {0.5f, 0.3f}, {0, 0}, "GREAT DRIFT", 36, true);
        changing.push_back(&text(panel, "Points", {0.5f, 0.75f}, {0, 0}, "0", 28, true));
        text(canvas, "Money", {0, 0}, {150, 40}, "$12,345", 30, true);
        // Labels round the rest of the screen.
        const char* labels[] = {"KMH", "RPM", "NITRO", "CAM 1", "LIGHTS", "x2", "BEST 12,000", "LAP 1/3"};
        for (int i = 0; i < 8; ++i)
            text(canvas, labels[i], {0, 0}, {150, 120.0f + 40.0f * i}, labels[i], 18, false);
        engine.add_system(ui);
        engine.frame(1.0f / 60.0f);
    }

    // What a driving frame changes: three texts and a needle.
    void drive(int frame) {
        changing[0]->text = dl::format_number(frame % 200, "000");
        changing[1]->text = dl::format_number(1 + frame / 60 % 5, "0");
        changing[2]->text = dl::format_number(frame * 37, "0,000");
        needle->set_rotation(-static_cast<float>(frame % 240));
    }
};

// Three fingers on gas, left arrow and handbrake, the texts changing: route, layout, draw.
void BM_HudFrame(benchmark::State& state) {
    Hud hud;
    dl::input().touch_down(1, 1280 - 120, 720 - 160);
    dl::input().touch_down(2, 140, 620);
    dl::input().touch_down(3, 1020, 440);
    int frame = 0;
    for (auto _ : state) {
        dl::input().begin_frame(1.0f / 60.0f);  // the fingers stay down: Began once, then Stationary
        dl::input().end_fixed_steps();
        hud.drive(++frame);
        hud.ui.layout();
        hud.ui.route_pointers();
        hud.ui.tick_widgets(1.0f / 60.0f);
        hud.ui.render();
        benchmark::DoNotOptimize(dl::ui_draw_list().vertices.data());
    }
    int held = 0;
    for (const char* name : {"/Hud/Gas", "/Hud/Left", "/Hud/HandBrake"})
        if (auto* go = hud.engine.scene().find_path(name)) held += go->get_component<dl::Button>()->held() ? 1 : 0;
    state.counters["held"] = held;
    state.counters["widgets"] = hud.widgets;
    state.counters["vertices"] = static_cast<double>(dl::ui_draw_list().vertices.size());
    state.counters["commands"] = static_cast<double>(dl::ui_draw_list().commands.size());
    dl::input().release_all();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// Nothing changes: the floor cost of a HUD frame (every text reused from its cache).
void BM_HudFrameUnchanged(benchmark::State& state) {
    Hud hud;
    hud.drive(1);
    for (auto _ : state) {
        hud.ui.layout();
        hud.ui.route_pointers();
        hud.ui.tick_widgets(1.0f / 60.0f);
        hud.ui.render();
        benchmark::DoNotOptimize(dl::ui_draw_list().vertices.data());
    }
}
BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
