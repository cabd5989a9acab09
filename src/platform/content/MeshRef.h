#pragma once
// A mesh field for components: content writes a generator recipe, the component gets the shared
// mesh. `dl::MeshRef mesh;` registered with t.field("mesh", &T::mesh).
#include <memory>

#include "content/MeshGenerators.h"
#include "core/FieldTraits.h"

namespace dl {

struct MeshRef {
    std::shared_ptr<const Mesh> mesh;
    Json recipe;  // null when no mesh is set

    const Mesh* get() const { return mesh.get(); }
    explicit operator bool() const { return mesh != nullptr; }
};

template <>
struct FieldTraits<MeshRef> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "mesh"; }
    static nlohmann::json to_json(const MeshRef& m) { return m.recipe; }
    static void from_json(const nlohmann::json& j, MeshRef& out, const RefResolver&) {
        if (j.is_null()) {
            out = MeshRef{};
            return;
        }
        Json recipe = MeshGenerators::normalized_spec(j);
        auto mesh = MeshGenerators::instance().make(recipe);
        out = MeshRef{std::move(mesh), std::move(recipe)};
    }
};

}  // namespace dl
