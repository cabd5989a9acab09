#pragma once
// Named mesh generators. Content names a mesh by a recipe, {"generator": "box", "size": [2, 1, 4]},
// and every recipe yields one shared mesh: the same recipe gives the same mesh object.
//
// Other modules add generators with
//   DL_MESH_GENERATOR(wheel) { dl::MeshParams p(params); ...; return builder.finish(p.offset()); }
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Mesh.h"

namespace dl {

using Json = nlohmann::json;

// Builds a mesh from the recipe's parameters; throws ValueError naming a bad parameter.
using MeshGenerator = std::function<Mesh(const Json& params)>;

class MeshGenerators {
public:
    static MeshGenerators& instance();

    bool add(std::string name, MeshGenerator generator);
    const MeshGenerator* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // The mesh for a recipe (an object with "generator", or a bare generator name), built once and
    // shared afterwards. Throws ValueError for an unknown generator or a bad parameter.
    std::shared_ptr<const Mesh> make(const Json& recipe);
    // The recipe in its object form: {"generator": NAME, ...}.
    static Json normalized_spec(const Json& recipe);

private:
    mutable std::mutex mutex_;
    std::map<std::string, MeshGenerator, std::less<>> generators_;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache_;
};

}  // namespace dl

#define DL_MESH_GENERATOR(Name)                                                                 \
    static ::dl::Mesh dl_mesh_generator_##Name(const ::dl::Json& params);                      \
    [[maybe_unused]] static const bool dl_mesh_generator_added_##Name =                        \
        ::dl::MeshGenerators::instance().add(#Name, &dl_mesh_generator_##Name);               \
    static ::dl::Mesh dl_mesh_generator_##Name([[maybe_unused]] const ::dl::Json& params)
