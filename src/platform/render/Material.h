#pragma once
// What a mesh renderer's surface looks like. Renderers that share a material see each other's
// changes; a renderer with its own instance changes alone.
#include <memory>

#include "math/Math.h"

namespace dl {

struct Material {
    Color color = Color::white();     // multiplies the vertex colours
    Color emissive = Color::clear();  // added after lighting, unaffected by fog-free darkness
    bool transparent = false;

    bool operator==(const Material&) const = default;
};

// A live shared material whose values equal `values`, or a new one that later requests will find.
std::shared_ptr<Material> shared_material_like(const Material& values);

}  // namespace dl
