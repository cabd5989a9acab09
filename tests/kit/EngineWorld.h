#pragma once
// A headless engine with the frame-loop systems a test asks for, by the names their modules
// register them under ("input", "physics", "audio", "ui", ...), stepped by hand: no wall clock,
// frames of a chosen length.
//
//   dl::test::EngineWorld world({"input", "physics"});
//   world.run_seconds(1.5f);
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "core/Modules.h"
#include "core/Scene.h"

namespace dl::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Frames of 1/60 s in `seconds`, as the game runs.
inline int frames_in(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

class EngineWorld {
public:
    explicit EngineWorld(std::initializer_list<std::string_view> systems = {}, const RunOptions& options = {}) {
        add_systems(systems, options);
    }
    virtual ~EngineWorld() {
        for (auto& s : systems_) engine.remove_system(*s.system);
    }
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    // Starts the named systems, in the order the engine runs them (the order of their factories),
    // as the game's start-up does. A name no linked module registers is an error.
    void add_systems(std::initializer_list<std::string_view> names, const RunOptions& options = {}) {
        for (std::string_view name : names) {
            bool linked = false;
            for (const auto& f : system_factories()) linked |= f.name == name;
            if (!linked) throw std::runtime_error("no system \"" + std::string(name) + "\" is linked into this test");
        }
        for (const auto& f : system_factories()) {
            bool wanted = false;
            for (std::string_view name : names) wanted |= f.name == name;
            if (!wanted) continue;
            start(f, options);
        }
    }
    // Every system the linked modules register, as the game's start-up makes them.
    void add_all_systems(const RunOptions& options = {}) {
        for (const auto& f : system_factories()) start(f, options);
    }
    // The running system of that name, or nullptr.
    System* system(std::string_view name) const {
        for (const auto& s : systems_)
            if (s.name == name) return s.system.get();
        return nullptr;
    }

    Scene& scene() const { return engine.scene(); }
    void frames(int n = 1, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    void run_seconds(float seconds) { frames(frames_in(seconds)); }
    float now() const { return static_cast<float>(engine.time().time()); }

    // Declared before the systems, so they are destroyed first, as the fixtures always had it.
    Engine engine;

private:
    void start(const SystemFactory& f, const RunOptions& options) {
        auto made = f.make(engine, options);
        if (!made) return;  // a module with nothing to run here (the window, headless)
        engine.add_system(*made);
        systems_.push_back({f.name, std::move(made)});
    }

    struct Running {
        std::string name;
        std::unique_ptr<System> system;
    };
    std::vector<Running> systems_;
};

}  // namespace dl::test
