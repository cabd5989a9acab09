#include "render/SceneRenderer.h"

namespace dl {

void SceneRenderer::render(const Scene& scene, int window_width, int window_height) {
    planner_.prepare(scene, window_width, window_height, plan_);
    backend_->draw(plan_, ui_draw_list());
}

}  // namespace dl
