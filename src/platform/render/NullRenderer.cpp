/*
 * Records each frame's plan statistics and 2D command count without drawing anything, and refuses
 * screenshots with an explanatory message.
 */
#include "render/Renderer.h"

namespace dl {

void NullRenderer::draw(const FramePlan& plan, const DrawList2D& ui) {
    last_ = plan.stats;
    last_.ui_draw_calls = static_cast<int>(ui.commands.size());
    ++frames_;
}

bool NullRenderer::save_screenshot(const std::string&, std::string& error) {
    error = "no renderer is running to take a screenshot (headless runs draw nothing)";
    return false;
}

}  // namespace dl
