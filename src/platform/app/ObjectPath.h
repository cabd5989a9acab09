#pragma once
// How the console names objects: "/Name/Child" from the scene root (active or not), or
// "tag:Player" for the first active object with that tag.
#include <string>
#include <string_view>

#include "core/FieldTraits.h"
#include "core/Scene.h"

namespace dl {

// nullptr when nothing is there; `why` then says what was looked for.
GameObject* find_by_console_path(const Scene& scene, std::string_view path, std::string& why);

// Resolves reference values written in the console against the engine's active scene.
class ActiveSceneResolver final : public RefResolver {
public:
    explicit ActiveSceneResolver(const Engine& engine) : engine_(engine) {}
    GameObject* resolve(std::string_view path) const override;
    // A scene name must name a scene of the engine's content.
    void check_scene(std::string_view name) const override;

private:
    const Engine& engine_;
};

}  // namespace dl
