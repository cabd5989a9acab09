#pragma once
// The engine as a headless run starts it, for benchmarks that measure whole maps: the source
// tree's content and fonts, every system the app adds (null renderer, silent audio), and scenes
// built at once rather than in slices.
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/Modules.h"
#include "ui/FontFolder.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

struct HeadlessEngine {
    dl::ContentLibrary content{std::string(DL_SOURCE_DIR) + "/content"};
    std::unique_ptr<dl::Engine> engine = std::make_unique<dl::Engine>(1);
    std::vector<std::unique_ptr<dl::System>> systems;

    HeadlessEngine() {
        dl::set_font_folder(std::string(DL_SOURCE_DIR) + "/content/fonts");
        engine->set_content(&content);
        engine->set_blocking_loads(true);
        dl::RunOptions options;
        for (const auto& f : dl::system_factories())
            if (auto s = f.make(*engine, options)) {
                engine->add_system(*s);
                systems.push_back(std::move(s));
            }
    }
    ~HeadlessEngine() {
        engine.reset();  // objects go before the systems they talk to
        systems.clear();
    }
    bool load(const char* scene) {
        auto load = engine->load_scene_async(scene);
        while (!load->done && !load->failed) engine->frame(kFrame);
        return load->done && !load->failed;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
};

}  // namespace bench
