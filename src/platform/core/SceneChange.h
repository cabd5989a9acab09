#pragma once
// The one way a running game changes scene. The engine's own loader builds the scene in the
// background; a game may put a loader of its own in front of it (one that shows a loading screen
// first), and then every change anyone asks for goes through that: the game's code, content
// bindings and the automation console's `load` alike. The engine layer never learns what the
// game's loader does.
#include <functional>
#include <memory>
#include <string_view>

#include "core/Engine.h"

namespace dl {

// Starts loading the named scene for the current engine and returns the load (its progress,
// done and failed flags).
using SceneChanger = std::function<std::shared_ptr<SceneLoad>(std::string_view name)>;

// Installs the game's loader for the whole program (empty: the engine's own again); returns the
// one it replaces.
SceneChanger set_scene_changer(SceneChanger changer);

// Asks the installed loader, or the current engine's load_scene_async without one.
std::shared_ptr<SceneLoad> change_scene(std::string_view name);

}  // namespace dl
