/*
 * Plans each frame and passes it to the back end with the UI list, and uploads a loading scene's
 * merged chunks across repeated calls.
 */
#include "render/SceneRenderer.h"

#include <chrono>

namespace dl {

void SceneRenderer::render(const Scene& scene, int window_width, int window_height) {
    planner_.prepare(scene, window_width, window_height, plan_);
    backend_->draw(plan_, ui_draw_list());
}

bool SceneRenderer::prepare_scene(const Scene& staged, double budget_seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget_seconds);
    // Read before prepare_statics, which can change the answer; newly prepared chunks restart the
    // upload count.
    const bool fresh = planner_.prepared_statics() == nullptr;
    if (!planner_.prepare_statics(staged)) return false;
    if (fresh) uploaded_ = 0;
    const auto& chunks = planner_.prepared_statics()->chunks();
    while (uploaded_ < chunks.size()) {
        backend_->upload(chunks[uploaded_++].mesh);
        // Checked after uploading, so even a zero budget advances one chunk per call.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return uploaded_ >= chunks.size();
}

}  // namespace dl
