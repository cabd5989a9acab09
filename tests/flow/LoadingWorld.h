#pragma once
// A headless engine over a small content folder: the game's own loading screen template and a few
// plain scenes, each holding one object named after it. Scenes load as in a headless run (built
// within a frame). Log lines are collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "flow/Loading.h"
#include "prefs/PreferenceStore.h"
#include "ui/FontFolder.h"

#include "kit/ContentKit.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

class LoadingWorld : public testing::Test {
protected:
    explicit LoadingWorld(std::vector<std::string> scenes = {"Start", "Garage", "City"}) {
        for (const auto& name : scenes)
            content.write("scenes/" + name + ".json", R"({"objects": [{"name": "In)" + name + R"("}]})");
        content.write("templates/flow/LoadingLevel.json",
                      dl::test::read_file(dl::test::game_content() / "templates/flow/LoadingLevel.json"));
        library = std::make_unique<dl::ContentLibrary>(content.root());
        engine.set_content(library.get());
        engine.set_blocking_loads(true);
        store.make_current();
        dl::set_font_folder(dl::test::game_content() / "fonts");
    }

    void frames(int n = 1) { world.frames(n); }
    // Every loading screen in the scene, shown or hidden.
    std::vector<dl::GameObject*> screens() const {
        std::vector<dl::GameObject*> out;
        for (const auto& o : engine.scene().objects())
            if (o->tag() == "Loading" && !o->transform().parent()) out.push_back(o.get());
        return out;
    }
    bool holds(const std::string& object) const { return engine.scene().find_path("/" + object) != nullptr; }

    dl::test::TempContent content;
    std::unique_ptr<dl::ContentLibrary> library;
    dl::PreferenceStore store;
    dl::test::EngineWorld world{{"ui"}};
    dl::Engine& engine = world.engine;
    dl::test::LogCapture log_capture;
    std::vector<std::string>& log = log_capture.lines;
};
