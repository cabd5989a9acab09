#pragma once
// The renderer of headless runs: nothing is shown, so by default a frame prepares no plan (no
// culling, batching or sorting of the scene). Benchmarks that want a window's preparation cost
// without a window turn planning on; the null back end then counts what would have been drawn.
#include "core/Engine.h"
#include "render/SceneRenderer.h"

namespace dl {

class NullRenderSystem final : public System {
public:
    NullRenderSystem(Engine& engine, int width, int height);
    void render() override;
    void scene_unloading(Scene&) override { renderer_.scene_unloading(); }

    void set_planning(bool on) { planning_ = on; }
    const SceneRenderer& renderer() const { return renderer_; }

private:
    Engine& engine_;
    int width_, height_;
    bool planning_ = false;
    SceneRenderer renderer_;
};

}  // namespace dl
