// A garage frame, headless, with every engine system the app starts (null renderer, silent
// audio): the shipped "Garage" scene with its main menu, car purchase, level list, settings
// screen, swaying camera and turntable, and the whole interface laid out and filled into the draw
// list every frame. Each iteration is one frame; every 30th frame pages to the next car and the
// balance changes, so the header, the feature line and the money label are laid out again.
// Goal: under 0.5 ms of CPU a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Modules.h"
#include "garage/MainMenu.h"
#include "input/Input.h"
#include "prefs/PreferenceStore.h"
#include "render/DrawList2D.h"
#include "render/NullRenderSystem.h"
#include "ui/FontFolder.h"
#include "ui/UiSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentFolder() {
    const char* given = std::getenv("DRIFTLINE_CONTENT");
    return given && *given ? given : std::string(DL_SOURCE_DIR) + "/content";
}

struct HeadlessGarage {
    dl::PreferenceStore store;
    dl::ContentLibrary content{ContentFolder()};
    std::unique_ptr<dl::Engine> engine = std::make_unique<dl::Engine>(1);
    std::vector<std::unique_ptr<dl::System>> systems;
    MainMenu* menu = nullptr;

    HeadlessGarage() {
        store.make_current();
        store.set_int("Cashing", 571);
        dl::set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        dl::input().set_window_size(1280, 720);
        engine->set_content(&content);
        engine->set_blocking_loads(true);
        dl::RunOptions options;
        for (const auto& f : dl::system_factories())
            if (auto s = f.make(*engine, options)) {
                // Headless runs skip drawing the interface and planning the scene; the garage's
                // frame includes both, as in a window.
                if (auto* ui = dynamic_cast<dl::UiSystem*>(s.get())) ui->set_drawing(true);
                if (auto* r = dynamic_cast<dl::NullRenderSystem*>(s.get())) r->set_planning(true);
                engine->add_system(*s);
                systems.push_back(std::move(s));
            }
        auto load = engine->load_scene_async("Garage");
        while (!load->done && !load->failed) engine->frame(kFrame);
        if (load->failed) throw std::runtime_error("the garage did not load: " + load->error);
        if (dl::GameObject* go = engine->scene().find("Menu")) menu = go->get_component<MainMenu>();
        if (!menu) throw std::runtime_error("the garage has no /Menu with a MainMenu");
        for (int i = 0; i < 30; ++i) engine->frame(kFrame);  // past the opening panel and car tidy-up
    }
    ~HeadlessGarage() {
        engine.reset();  // objects go before the systems they talk to
        systems.clear();
    }
};

void BM_GarageFrame(benchmark::State& state) {
    HeadlessGarage garage;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            garage.menu->Changening(true);
            garage.store.set_int("Cashing", 571 + frame);
        }
        garage.engine->frame(kFrame);
    }
    state.counters["objects"] = static_cast<double>(garage.engine->scene().object_count());
    // What the interface drew in the last frame, so a frame that drew nothing cannot pass as fast.
    state.counters["ui_triangles"] = static_cast<double>(dl::ui_draw_list().indices.size() / 3);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
