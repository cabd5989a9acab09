#pragma once
// A headless engine over a small content folder with the game's own "Admob" and loading screen
// templates: "Start" and "Bos" bring "Admob" along, "Garage" has a level-selection panel, and the
// map "Map" has the panels the ad director looks for (pause menu, driving interface, fuel gauge,
// mission manager, touch controls) and the level actions on "Features". Online or offline is set
// by the test through the engine's reachability; ads are fresh house ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "driving_ui/AndroidPhone.h"
#include "flow/Banners.h"
#include "flow/Loading.h"
#include "flow/Showing.h"
#include "prefs/PreferenceStore.h"
#include "services/AdvertisingService.h"
#include "services/NetworkStatus.h"
#include "ui/FontFolder.h"

#include "kit/ContentKit.h"
#include "kit/EngineWorld.h"
#include "kit/LogCapture.h"

class AdsWorld : public testing::Test {
protected:
    AdsWorld() {
        const auto copy = [&](const std::string& file) {
            content.write(file, dl::test::read_file(dl::test::game_content() / file));
        };
        copy("templates/flow/LoadingLevel.json");
        copy("templates/flow/Admob.json");
        content.write("scenes/Start.json", R"({"objects": [{"template": "flow/Admob"}]})");
        content.write("scenes/Bos.json", R"({"objects": [{"template": "flow/Admob"}]})");
        content.write("scenes/Garage.json", R"({"objects": [{"template": "flow/Admob"},
            {"name": "Levels", "tag": "Levels", "active": false}]})");
        content.write("scenes/Map.json", R"({"objects": [
            {"template": "flow/Admob"},
            {"name": "Marker"},
            {"name": "PauseMenu", "tag": "Paused", "active": false, "components": [{"type": "GamePause"}]},
            {"name": "Hud", "tag": "Canvas"},
            {"name": "Gauge", "tag": "Fueling", "components": [{"type": "Image"}]},
            {"name": "Missions", "tag": "MissionManager"},
            {"name": "Features", "tag": "Features", "components": [{"type": "AndroidPhone"}, {"type": "LoadedLevel"}]}]})");
        library = std::make_unique<dl::ContentLibrary>(content.root());
        engine.set_content(library.get());
        engine.set_blocking_loads(true);
        store.make_current();
        dl::set_font_folder(dl::test::game_content() / "fonts");
        dl::set_ads(nullptr);
        dl::audio().set_paused(false);
    }
    ~AdsWorld() override {
        dl::network().set_override(std::nullopt);
        dl::set_ads(nullptr);
        dl::audio().set_paused(false);
    }

    void online(bool on) { dl::network().set_override(on); }
    // The app's frame end moves the house ads along; this engine has no app, so the test does.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            dl::ads().update(dl::test::kFrame);
        }
    }
    void seconds(float s) { frames(dl::test::frames_in(s)); }
    // Loads a scene through the loading screen and waits until the screen is gone.
    void enter(const std::string& scene) {
        Loading::GameLoading(scene);
        for (int i = 0; i < 30 && (engine.scene().name() != scene || Loading::LoadingInstance->active_self()); ++i)
            frames();
        frames();
    }
    // Starts the game and walks into the map with a fuel countdown of `countdown` seconds.
    void enter_map(int countdown) {
        enter("Start");
        ASSERT_TRUE(director());
        director()->Min = countdown;
        director()->Max = countdown + 1;
        enter("Map");
    }
    Showing* director() const { return Showing::NotDeleted.get(); }
    dl::GameObject* at(const std::string& path) const { return engine.scene().find_path(path); }
    bool shown(const std::string& path) const {
        auto* o = at(path);
        return o && o->active_in_hierarchy();
    }
    bool banners() const { return director()->get_component<BannerTop>()->reklamDurumu; }
    bool paused_for_fuel() const { return director()->Advertisement->active_self(); }
    float time_scale() const { return engine.time().time_scale; }
    int admobs() const {
        int n = 0;
        for (const auto& o : engine.scene().objects()) n += o->name() == "Admob" && !o->transform().parent();
        return n;
    }

    dl::test::TempContent content;
    std::unique_ptr<dl::ContentLibrary> library;
    dl::PreferenceStore store;
    dl::test::EngineWorld world{{"ui"}};
    dl::Engine& engine = world.engine;
    dl::test::LogCapture log_capture;
};
