#pragma once
// Helpers for the content tests: the fixture content folder, throw-away content folders, log
// capture and running a scene load through the engine's frames.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"

namespace content_test {

inline std::filesystem::path fixture_content() { return std::filesystem::path(DL_SOURCE_DIR) / "tests/platform/content/fixtures/content"; }

// A fresh folder holding "content/" with the files given; removed afterwards.
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dl-content-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_directories(root() / "templates");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    std::filesystem::path base() const { return base_; }
    std::filesystem::path root() const { return base_ / "content"; }
    void write(const std::string& relative, const std::string& text) const {
        const auto file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path base_;
};

class LogCapture {
public:
    LogCapture() {
        dl::reset_log_once();
        previous_ = dl::set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { dl::set_log_sink(previous_); }
    std::vector<std::string> lines;

private:
    dl::LogSink previous_;
};

// Runs frames until the load is done or failed; the parser thread needs a few frames at most.
inline std::shared_ptr<dl::SceneLoad> run_load(dl::Engine& engine, const std::string& name, std::vector<float>* progress = nullptr) {
    auto load = engine.load_scene_async(name);
    for (int i = 0; i < 1'000'000 && !load->done && !load->failed; ++i) {
        engine.frame(1 / 60.f);
        if (progress) progress->push_back(load->progress);
    }
    return load;
}

}  // namespace content_test
