#pragma once
// Engine modules (input, physics, audio, rendering, ...) register a factory for their frame-loop
// system here, so the app can start whatever modules are linked without knowing their headers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"

namespace dl {

// What the command line asked for, as far as engine modules care.
struct RunOptions {
    bool headless = true;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;  // written after the last frame when not empty
};

struct SystemFactory {
    std::string name;
    int order = 0;  // lower runs first in every frame hook
    std::function<std::unique_ptr<System>(Engine&, const RunOptions&)> make;
};

bool register_system_factory(SystemFactory factory);
// Sorted by order, then name.
std::vector<SystemFactory> system_factories();

}  // namespace dl

// DL_SYSTEM_FACTORY(physics, 20) { return std::make_unique<PhysicsSystem>(engine); }
#define DL_SYSTEM_FACTORY(Name, Order)                                                           \
    static std::unique_ptr<::dl::System> dl_make_system_##Name(::dl::Engine& engine,             \
                                                                const ::dl::RunOptions& options); \
    [[maybe_unused]] static const bool dl_system_registered_##Name =                              \
        ::dl::register_system_factory({#Name, Order, &dl_make_system_##Name});                    \
    static std::unique_ptr<::dl::System> dl_make_system_##Name([[maybe_unused]] ::dl::Engine& engine, \
                                                                [[maybe_unused]] const ::dl::RunOptions& options)
