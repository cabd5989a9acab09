#pragma once
// Copies an object tree through the registry.
#include "core/Scene.h"

namespace dl {

// Every registered component is copied field by field; references to objects inside the copied
// tree point into the copy, others keep their target. Throws std::runtime_error naming every
// component that cannot be copied (not registered, or not creatable) before making anything.
GameObject& clone_object(Scene& scene, const GameObject& original, Transform* parent);

}  // namespace dl
