/*
 * Stands in for a window's renderer in headless runs, preparing frames through a null back end
 * only when planning is on.
 */
#include "render/NullRenderSystem.h"

#include "core/Modules.h"

namespace dl {

NullRenderSystem::NullRenderSystem(Engine& engine, int width, int height)
    : engine_(engine), width_(width), height_(height), renderer_(std::make_unique<NullRenderer>()) {}

void NullRenderSystem::render() {
    if (planning_) renderer_.render(engine_.scene(), width_, height_);
}

}  // namespace dl

// Windowed runs get the "window" system instead.
DL_SYSTEM_FACTORY(renderer) {
    // Returning null declines the request, leaving windowed runs to another system.
    if (!options.headless) return nullptr;
    return std::make_unique<dl::NullRenderSystem>(engine, options.width, options.height);
}
