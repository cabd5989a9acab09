#pragma once
// The windowed runtime: an SDL window with an OpenGL 3.3 core context. Each frame it polls SDL
// events into the input state (a close asks the game to quit; F11 toggles full screen, F12 saves
// a screenshot in the current folder), then draws the scene and the UI and swaps buffers.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "core/Modules.h"
#include "input/SdlInputSource.h"
#include "render/SceneRenderer.h"

namespace dl {

class GlRenderer;

class WindowSystem final : public System {
public:
    // Throws std::runtime_error with one line when there is no display or no GL 3.3.
    WindowSystem(Engine& engine, const RunOptions& options);
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    void begin_frame(float unscaled_dt) override;
    void idle_frame() override { begin_frame(0); }
    void render() override;
    void scene_unloading(Scene&) override;
    bool prepare_scene(Scene& staged, double budget_seconds) override;
    void scene_dropped(Scene&) override;

    bool save_screenshot(const std::string& file, std::string& error);

private:
    void handle(const SDL_Event& e);
    void toggle_fullscreen();
    void close();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_started_ = false;
    bool sensors_started_ = false;
    std::unique_ptr<SdlInputSource> input_source_;
    std::unique_ptr<SceneRenderer> renderer_;
    bool failed_ = false;
};

}  // namespace dl
