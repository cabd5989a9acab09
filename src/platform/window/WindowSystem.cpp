/*
 * Opens the window and its GL context, passes SDL events to the input state and draws the scene
 * once a frame. The constructor brings up SDL, window, context, renderer and input source in that
 * order; close() takes them down in reverse, for the destructor and for a startup that fails
 * inside the try block. begin_frame() drains the event queue through handle(), then render() draws
 * and swaps. An exception while drawing sets failed_, which stops all later drawing and scene
 * preparation while the requested quit takes effect.
 */
#include "window/WindowSystem.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "core/Log.h"
#include "input/Input.h"
#include "render/GlRenderer.h"
#include "render/Screenshot.h"
#include "services/Quit.h"

namespace dl {
namespace {

// SDL leaves the error string empty when it has nothing to report, so a fallback keeps the
// brackets in the messages from being empty.
std::string sdl_error() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

// Local time to the second: a shot at 14:05:09 ends in "-140509.png". With a four-digit year the
// name has 29 characters, well inside the buffer.
std::string timestamped_screenshot_name() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "driftline-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

}  // namespace

WindowSystem::WindowSystem(Engine& engine, const RunOptions& options) : engine_(engine) {
    // Audio is the audio module's own business.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error("cannot open a window: no display is available (" + sdl_error() + "); use --headless");
    // Set only once SDL_Init has succeeded, so close() never quits subsystems that were not
    // started.
    sdl_started_ = true;
    try {
        // SDL falls back to drawing off screen when it finds no display; a player would see
        // nothing, so that only counts when asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // No driver becomes an empty string, which matches none of the names below.
        const std::string d = driver ? driver : "";
        if ((d == "offscreen" || d == "dummy" || d == "evdev") && !(asked && d == asked))
            throw std::runtime_error("cannot open a window: no display is available (DISPLAY and WAYLAND_DISPLAY are unset); use --headless");
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing happens off screen
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Each side falls back on its own: a width of 1920 with a height of 0 opens 1920x720.
        const int w = options.width > 0 ? options.width : 1280, h = options.height > 0 ? options.height : 720;
        window_ = SDL_CreateWindow("Driftline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) throw std::runtime_error("cannot open a window (" + sdl_error() + ")");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) throw std::runtime_error("OpenGL 3.3 core is not available here (" + sdl_error() + ")");
        SDL_GL_MakeCurrent(window_, context_);
        // Adaptive vsync first, then plain; without either the frame loop still runs.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        // GlRenderer comes after SDL_GL_MakeCurrent because GL calls need a current context.
        renderer_ = std::make_unique<SceneRenderer>(std::make_unique<GlRenderer>());
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so whatever was opened so
        // far is released here.
        close();
        throw;
    }
    input_source_ = std::make_unique<SdlInputSource>(input());
    // Sensors are optional: if the subsystem does not start, the game runs on without an
    // accelerometer.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        sensors_started_ = true;
        input_source_->open_accelerometer();
    }
    int dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &dw, &dh);
    input().set_window_size(dw, dh);
    // The handler holds a raw this, so the destructor has to clear it before the object goes.
    set_screenshot_handler([this](const std::string& file, std::string& error) { return save_screenshot(file, error); });
}

WindowSystem::~WindowSystem() {
    set_screenshot_handler({});
    close();
}

// Copes with a half-built object: each step checks what exists, and the cleared pointers and flags
// make a second call do nothing.
void WindowSystem::close() {
    input_source_.reset();  // closes its controllers while SDL still runs
    renderer_.reset();      // GL objects go while their context is current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (sensors_started_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    sensors_started_ = sdl_started_ = false;
}

bool WindowSystem::save_screenshot(const std::string& file, std::string& error) {
    if (!renderer_) {
        error = "no renderer is running to take a screenshot";
        return false;
    }
    return renderer_->backend().save_screenshot(file, error);
}

void WindowSystem::toggle_fullscreen() {
    // SDL's desktop full-screen flag includes the plain full-screen bit, so either mode counts as
    // full and is switched back to a window.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log_line("window: cannot switch full screen (" + sdl_error() + ")");
}

void WindowSystem::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) request_quit();
    // Key repeats are skipped, or holding F11 would flip the mode over and over.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
        if (e.key.keysym.sym == SDLK_F12 && !screenshot_key_taken()) {
            const std::string file = timestamped_screenshot_name();
            std::string error;
            if (save_screenshot(file, error)) log_line("window: screenshot saved as " + file);
            else log_line("window: screenshot " + file + ": " + error);
        }
    }
    // The input source gets every event, including the quit and the function keys acted on above.
    input_source_->handle_event(e);
}

void WindowSystem::begin_frame(float) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void WindowSystem::render() {
    if (failed_) return;
    int w = 0, h = 0;
    // Asked again each frame because the window can be resized; this is the size in pixels, which
    // may differ from the window size given to input.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    try {
        renderer_->render(engine_.scene(), w, h);
    } catch (const std::exception& ex) {
        // The GL side could not go on (an image it cannot make); the game ends cleanly.
        log_line(std::string("render: ") + ex.what() + "; stopping");
        failed_ = true;
        request_quit();
        return;
    }
    // Reached only after a whole frame was drawn; one that threw is never swapped in.
    SDL_GL_SwapWindow(window_);
}

bool WindowSystem::prepare_scene(Scene& staged, double budget_seconds) {
    // With no working renderer there is nothing to prepare, so it answers true at once and spends
    // none of the budget.
    if (failed_ || !renderer_) return true;
    return renderer_->prepare_scene(staged, budget_seconds);
}

void WindowSystem::scene_dropped(Scene&) {
    if (renderer_) renderer_->scene_dropped();
}

void WindowSystem::scene_unloading(Scene&) {
    if (renderer_) renderer_->scene_unloading();
}

}  // namespace dl

// Its place before input is in kSystemOrder (core/Modules.h).
DL_SYSTEM_FACTORY(window) {
    // Returns before the constructor runs, so a headless run never starts SDL video here.
    if (options.headless) return nullptr;
    return std::make_unique<dl::WindowSystem>(engine, options);
}
