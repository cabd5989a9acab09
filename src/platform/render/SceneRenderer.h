#pragma once
// Prepares and draws the active scene each frame with one back end.
#include <memory>

#include "core/Engine.h"
#include "render/FramePlanner.h"
#include "render/Renderer.h"

namespace dl {

class SceneRenderer {
public:
    explicit SceneRenderer(std::unique_ptr<Renderer> backend) : backend_(std::move(backend)) {}

    void render(const Scene& scene, int window_width, int window_height);
    void scene_unloading() { planner_.forget_scene(); }
    // A scene still loading: its static geometry merged on a worker, then handed to the device
    // a few meshes per slice; true once all of it is there.
    bool prepare_scene(const Scene& staged, double budget_seconds);
    void scene_dropped() {
        planner_.drop_prepared();
        uploaded_ = 0;
    }

    Renderer& backend() const { return *backend_; }
    const FramePlan& last_plan() const { return plan_; }

private:
    std::unique_ptr<Renderer> backend_;
    FramePlanner planner_;
    FramePlan plan_;
    std::size_t uploaded_ = 0;   // of the prepared chunks
};

}  // namespace dl
