#pragma once
// Engine modules (input, physics, audio, rendering, ...) register a factory for their frame-loop
// system here, so the app can start whatever modules are linked without knowing their headers.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"

namespace dl {

// What the command line asked for, as far as engine modules care.
struct RunOptions {
    bool headless = true;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// The engine's systems, in the order every frame hook calls them; the hooks themselves run in the
// frame's order (see Engine.h). This table is the one place the order is written.
//   physics   steps the scene's world in each fixed step, before anything reads it
//   anim      poses the figures in the IK pass: clips, hand goals, then the skins' bone palettes
//   audio     advances the mixer at the end of the frame
//   ui        routes fingers to widgets before input starts a fixed step, and lays out its draw
//             list before the frame is drawn
//   renderer  draws headless frames (the null renderer); a window run has "window" instead
//   window    polls the window's events into the input state, then draws and presents the frame
//   playback  records the events polled for the frame, or feeds a replay's in their place
//   input     last, so a frame and its fixed steps see every event polled before them
inline constexpr std::array<std::string_view, 8> kSystemOrder{"physics", "anim", "audio", "ui", "renderer", "window", "playback", "input"};

struct SystemFactory {
    std::string name;  // its place in kSystemOrder
    std::function<std::unique_ptr<System>(Engine&, const RunOptions&)> make;
};

bool register_system_factory(SystemFactory factory);
// In the order of kSystemOrder. Throws std::logic_error for a system the table does not name.
std::vector<SystemFactory> system_factories();

}  // namespace dl

// DL_SYSTEM_FACTORY(physics) { return std::make_unique<PhysicsSystem>(engine); }
#define DL_SYSTEM_FACTORY(Name)                                                                  \
    static std::unique_ptr<::dl::System> dl_make_system_##Name(::dl::Engine& engine,             \
                                                                const ::dl::RunOptions& options); \
    [[maybe_unused]] static const bool dl_system_registered_##Name =                              \
        ::dl::register_system_factory({#Name, &dl_make_system_##Name});                           \
    static std::unique_ptr<::dl::System> dl_make_system_##Name([[maybe_unused]] ::dl::Engine& engine, \
                                                                [[maybe_unused]] const ::dl::RunOptions& options)
