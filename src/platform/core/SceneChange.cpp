#include "core/SceneChange.h"

#include <utility>

namespace dl {

namespace {
// A function-local value, so a game module may install its loader from a static initialiser.
SceneChanger& installed() {
    static SceneChanger changer;
    return changer;
}
}  // namespace

SceneChanger set_scene_changer(SceneChanger changer) { return std::exchange(installed(), std::move(changer)); }

std::shared_ptr<SceneLoad> change_scene(std::string_view name) {
    if (const SceneChanger& changer = installed()) return changer(name);
    return engine().load_scene_async(name);
}

}  // namespace dl
