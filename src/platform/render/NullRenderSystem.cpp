// Headless runs still prepare every frame, so the counts and the preparation cost are real.
#include "core/Modules.h"
#include "render/SceneRenderer.h"

namespace dl {
namespace {

class NullRenderSystem final : public System {
public:
    NullRenderSystem(Engine& engine, int width, int height)
        : engine_(engine), width_(width), height_(height), renderer_(std::make_unique<NullRenderer>()) {}
    void render() override { renderer_.render(engine_.scene(), width_, height_); }
    void scene_unloading(Scene&) override { renderer_.scene_unloading(); }

private:
    Engine& engine_;
    int width_, height_;
    SceneRenderer renderer_;
};

}  // namespace
}  // namespace dl

// Windowed runs get the "window" system instead.
DL_SYSTEM_FACTORY(renderer) {
    if (!options.headless) return nullptr;
    return std::make_unique<dl::NullRenderSystem>(engine, options.width, options.height);
}
