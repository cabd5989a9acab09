/*
 * Copies an object and everything below it, in three steps. The tree is first searched for
 * components that cannot be copied, so a refusal comes before anything is created. Then
 * copy_tree() makes the objects and their components, noting which copy belongs to which original
 * path and component. Field values are carried over last, as JSON from the getter to the setter,
 * because a reference may point to any object of the tree and its copy has to exist by then.
 */
#include "content/ObjectCloner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <typeinfo>

#include "content/ContentFile.h"
#include "core/Engine.h"
#include "core/Registry.h"

namespace dl {

namespace {

std::string readable_type(const Component& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    // The demangled text is copied into the string before the buffer, which the caller must
    // release with free(), goes away. If demangling fails, the raw type name is used.
    std::string out = status == 0 && name ? name : typeid(c).name();
    std::free(name);
    return out;
}

// Gathers the offenders of the whole tree into one list, as in "/A Foo, /A/B Bar", so one error
// names them together. copy_tree() relies on this check: it calls create without testing for it.
void collect_uncopyable(const GameObject& go, std::string& list) {
    // Index 0 is left out here and in copy_tree(), which carries the transform over through its
    // own setters.
    for (std::size_t k = 1; k < go.components().size(); ++k) {
        const Component& c = *go.components()[k];
        const TypeInfo* info = c.type_info();
        if (info && info->create) continue;
        list += (list.empty() ? "" : ", ") + go.path() + " " + (info ? info->name : readable_type(c));
    }
    for (Transform* child : go.transform().children()) collect_uncopyable(child->game_object(), list);
}

// Ref fields cross as paths; paths into the original tree lead to the copy.
class CloneResolver final : public RefResolver {
public:
    CloneResolver(const Scene& scene, const std::map<std::string, GameObject*, std::less<>>& copies)
        : scene_(scene), copies_(copies) {}
    // Copies are searched first, so a reference inside the tree stays inside the copy, while one
    // to an object outside still leads to that object.
    GameObject* resolve(std::string_view path) const override {
        if (auto it = copies_.find(path); it != copies_.end()) return it->second;
        return scene_.find_path(path);
    }

private:
    const Scene& scene_;
    const std::map<std::string, GameObject*, std::less<>>& copies_;
};

struct Copy {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

GameObject& copy_tree(Scene& scene, const GameObject& original, Transform* parent,
                      std::map<std::string, GameObject*, std::less<>>& copies, std::vector<Copy>& components) {
    GameObject& go = scene.create_object(original.name(), parent);
    // The first object of a path wins, as it does for path lookups.
    copies.emplace(original.path(), &go);
    go.set_tag(original.tag());
    const Transform& from = original.transform();
    go.transform().set_local_position(from.local_position());
    go.transform().set_local_rotation(from.local_rotation());
    go.transform().set_local_scale(from.local_scale());
    // Takes the object's own flag and not one that depends on its parents, since the copy may sit
    // under a different parent.
    go.set_active(original.active_self());
    for (std::size_t k = 1; k < original.components().size(); ++k) {
        const Component& c = *original.components()[k];
        const TypeInfo* info = c.type_info();
        Component& made = go.attach(info->create());
        made.set_enabled(c.enabled());
        components.push_back({&c, &made, info});
    }
    for (Transform* child : from.children()) copy_tree(scene, child->game_object(), &go.transform(), copies, components);
    return go;
}

}  // namespace

GameObject& clone_object(Scene& scene, const GameObject& original, Transform* parent) {
    std::string uncopyable;
    collect_uncopyable(original, uncopyable);
    if (!uncopyable.empty())
        throw std::runtime_error("clone " + original.path() + ": components that are not registered cannot be copied: " + uncopyable);

    // Opened before the first object is made and held until the function is left, so creating the
    // objects and filling their fields fall within one batch.
    Scene::Batch batch(scene);
    std::map<std::string, GameObject*, std::less<>> copies;
    std::vector<Copy> components;
    GameObject& root = copy_tree(scene, original, parent, copies, components);
    const CloneResolver resolver(original.scene(), copies);
    try {
        for (const Copy& c : components)
            for (const FieldInfo& f : c.type->fields) {
                // A field needs both directions to be copied; one that lacks a getter or a setter
                // keeps the value the new component was created with.
                if (!f.get || !f.set) continue;
                try {
                    f.set(*c.to, f.get(*c.from), f.holds_references ? resolver : RefResolver::none());
                } catch (const std::exception& e) {
                    throw std::runtime_error("clone " + original.path() + ": " + c.from->game_object().path() + ": " +
                                             c.type->name + "." + f.name + ": " + plain_json_message(e));
                }
            }
    } catch (...) {
        // Nothing of a failed copy wakes or stays.
        root.set_active(false);
        // The half-filled copy is removed as one tree through its root, and the error then goes on
        // to the caller.
        scene.engine().destroy(root);
        throw;
    }
    return root;
}

}  // namespace dl
