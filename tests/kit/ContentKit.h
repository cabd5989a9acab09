#pragma once
// Content for tests: the game's own content/ folder, throw-away content folders written by a
// test, and loading a scene through the engine's frames the way the game does.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "kit/TempDir.h"

namespace dl::test {

// The content folder the game ships (the source tree's).
inline std::filesystem::path game_content() { return std::filesystem::path(DL_SOURCE_DIR) / "content"; }

// A fresh folder holding "content/" with scenes/ and templates/, removed afterwards.
class TempContent {
public:
    TempContent() : dir_("dl-content") {
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_directories(root() / "templates");
    }
    std::filesystem::path base() const { return dir_.path(); }
    std::filesystem::path root() const { return dir_.path() / "content"; }
    // A file at `relative` below content/ ("scenes/A.json", "templates/cars/Car.json").
    void write(const std::string& relative, const std::string& text) const { write_file(root() / relative, text); }

private:
    TempDir dir_;
};

// Runs frames of 1/60 s until the load is done or failed; the parser thread needs a few frames
// at most. `progress`, when given, gets the load's progress after every frame.
inline std::shared_ptr<SceneLoad> run_load(Engine& engine, const std::string& name,
                                           std::vector<float>* progress = nullptr) {
    // Files are read on a worker thread: wait on the clock, since a busy machine can run any
    // number of quick empty frames before the reader gets its turn.
    auto load = engine.load_scene_async(name);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!load->done && !load->failed && std::chrono::steady_clock::now() < give_up) {
        engine.frame(1 / 60.f);
        if (progress) progress->push_back(load->progress);
        std::this_thread::yield();
    }
    return load;
}

}  // namespace dl::test
