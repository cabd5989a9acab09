#pragma once
// A scene load: the file is read and parsed on a background thread; objects are then made on the
// game thread a slice at a time.
#include <filesystem>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/ObjectBuilder.h"
#include "core/Engine.h"

namespace dl {

class SceneFileBuilder final : public SceneBuilder {
public:
    SceneFileBuilder(ContentLibrary& library, const std::filesystem::path& file, std::string shown_as);
    // Waits for the parser and the mesh workers.
    ~SceneFileBuilder() override;

    bool step(Scene& into, double budget_seconds) override;
    float progress() const override;

private:
    struct Parsed {
        std::shared_ptr<Json> doc;
        std::size_t nodes = 0;
    };
    static Parsed parse(const std::filesystem::path& file, const std::string& shown_as);
    bool release_document(ObjectBuilder::Clock::time_point deadline);

    ContentLibrary& library_;
    std::string shown_;
    std::future<Parsed> parsing_;
    // Workers making the scene's meshes from the back of the file while the objects are made
    // from its front; stopped and joined before the document is taken apart.
    std::vector<std::future<void>> meshing_;
    std::shared_ptr<std::atomic<bool>> stop_meshing_;
    void stop_meshing();
    std::unique_ptr<ObjectBuilder> builder_;
    // Freeing a big parsed document at once would stall a frame, so it goes a slice at a time too.
    std::shared_ptr<Json> doc_;
    std::vector<Json*> release_lists_;
    bool built_ = false;
    bool complete_ = false;
};

}  // namespace dl
