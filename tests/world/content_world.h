/*
 * Builds a playable game for a test from a content folder, and can make a private duplicate of
 * that folder for tests that alter files. Game's constructor sets up the process-wide pieces
 * (saved data, log sink, font folder), hands the library to the engine and adds the systems. After
 * that, load and frames advance the engine in steps of 1/60 s, and a test reads the results from
 * the public members. The destructor undoes the wiring in reverse before the members go.
 */
#pragma once
// A headless game for content checks: the engine with every module's system, the real content
// loader on a content folder, a fresh saved-data store and the log captured.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "content/ContentLibrary.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Modules.h"
#include "prefs/PreferenceStore.h"
#include "ui/FontFolder.h"

namespace content_world {

inline std::filesystem::path real_content() { return std::filesystem::path(DL_SOURCE_DIR) / "content"; }

inline std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the real content folder to break; removed afterwards.
class ContentCopy {
public:
    ContentCopy() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dl-content-copy-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs the writable buffer of
        // a local string.
        base_ = mkdtemp(pattern.data());
        std::filesystem::copy(real_content(), root(), std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::filesystem::path root() const { return base_ / "content"; }
    // The last two arguments make malformed JSON throw and let the files contain comments.
    nlohmann::json read(const std::string& relative) const { return nlohmann::json::parse(read_text(root() / relative), nullptr, true, true); }
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root() / relative, std::ios::binary) << text; }
    void write(const std::string& relative, const nlohmann::json& doc) const { write(relative, doc.dump(1)); }

private:
    std::filesystem::path base_;
};

class Game {
public:
    explicit Game(const std::filesystem::path& content_root) : library(content_root) {
        store.make_current();
        dl::reset_log_once();
        // The sink holds this, so a Game must stay at its address and put the previous sink back
        // before log is destroyed.
        previous_ = dl::set_log_sink([this](std::string_view l) { log.emplace_back(l); });
        engine.set_content(&library);
        engine.set_blocking_loads(true);
        dl::set_font_folder(content_root / "fonts");
        dl::RunOptions run;
        run.headless = true;
        for (const auto& f : dl::system_factories()) {
            auto system = f.make(engine, run);
            if (!system) continue;
            engine.add_system(*system);
            systems_.push_back(std::move(system));
        }
    }
    ~Game() {
        engine.reset_scene("Done");
        for (auto& s : systems_) engine.remove_system(*s);
        dl::set_log_sink(previous_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the scene as a headless run does; false when the load failed.
    std::shared_ptr<dl::SceneLoad> load(const std::string& scene) {
        auto l = engine.load_scene_async(scene);
        // Stops as soon as the load settles, or after 10 frames at most; callers look at done on
        // the returned handle.
        for (int i = 0; i < 10 && !l->done && !l->failed; ++i) engine.frame(1 / 60.f);
        return l;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.f);
    }

    // Members are destroyed in reverse order: the systems first, then the engine, then the library
    // it points to.
    dl::PreferenceStore store;
    dl::ContentLibrary library;
    dl::Engine engine;
    std::vector<std::string> log;

private:
    std::vector<std::unique_ptr<dl::System>> systems_;
    dl::LogSink previous_;
};

}  // namespace content_world
