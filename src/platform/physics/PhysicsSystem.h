#pragma once
// Steps the active scene's physics world once per fixed step and carries the physics of objects
// kept across scene loads into the next scene's world.
#include <vector>

#include "core/Engine.h"
#include "core/Ref.h"

namespace dl {

class PhysicsSystem final : public System {
public:
    void fixed_step(float dt) override;
    void scene_unloading(Scene& old_scene) override;
    void scene_activated(Scene& new_scene) override;

private:
    std::vector<Ref<Component>> moving_;   // survivors' bodies and colliders between the two calls
};

}  // namespace dl
