/*
 * Keeps a registry of generator functions by name and a cache of finished meshes by recipe, both
 * behind one mutex. make brings a recipe into object form, looks for its printed text in the cache
 * and otherwise runs the named generator and stores the result.
 */
#include "content/MeshGenerators.h"

#include "core/FieldTraits.h"

namespace dl {

MeshGenerators& MeshGenerators::instance() {
    // Created on first use, because DL_MESH_GENERATOR registers during static initialization,
    // whose order across source files is not fixed.
    static MeshGenerators generators;
    return generators;
}

bool MeshGenerators::add(std::string name, MeshGenerator generator) {
    std::lock_guard lock(mutex_);
    // Adding a name again replaces its generator, but meshes already cached stay as they are.
    generators_[std::move(name)] = std::move(generator);
    return true;
}

const MeshGenerator* MeshGenerators::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = generators_.find(name);
    return it == generators_.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshGenerators::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& [name, g] : generators_) out.push_back(name);
    return out;
}

Json MeshGenerators::normalized_spec(const Json& recipe) {
    // Copying and printing a recipe recurse; a hostile one must not reach them.
    if (json_deeper_than(recipe, kMaxValueDepth))
        throw ValueError("the mesh recipe is nested more than " + std::to_string(kMaxValueDepth) + " levels deep");
    // The bare name "box" becomes {"generator": "box"} and so shares its cache entry. A recipe
    // that spells out a default value prints differently and gets its own.
    if (recipe.is_string()) return Json{{"generator", recipe.get<std::string>()}};
    if (!recipe.is_object()) throw ValueError("expected a mesh {\"generator\": NAME, ...} or a generator name, got " + describe_json(recipe));
    auto it = recipe.find("generator");
    if (it == recipe.end()) throw ValueError("the mesh has no \"generator\"");
    if (!it->is_string()) throw ValueError("generator: expected a generator name, got " + describe_json(*it));
    return recipe;
}

std::shared_ptr<const Mesh> MeshGenerators::make(const Json& recipe) {
    const Json full = normalized_spec(recipe);
    // Object keys are kept sorted, so equal specs print the same.
    const std::string key = full.dump();
    const std::string name = full["generator"].get<std::string>();
    MeshGenerator generator;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        auto g = generators_.find(name);
        if (g == generators_.end()) {
            std::string known;
            for (auto& [n, fn] : generators_) known += (known.empty() ? "" : ", ") + n;
            throw ValueError("no mesh generator \"" + name + "\" (known: " + known + ")");
        }
        // The generator is copied so that it can run without the lock; a long build then does not
        // block other callers, and a generator may call make itself.
        generator = g->second;
    }
    auto mesh = std::make_shared<const Mesh>(generator(full));
    std::lock_guard lock(mutex_);
    // Two threads may have built the same recipe meanwhile. emplace keeps the first mesh, and both
    // callers get that one.
    return cache_.emplace(key, std::move(mesh)).first->second;
}

}  // namespace dl
