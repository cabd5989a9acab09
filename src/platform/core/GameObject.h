#pragma once
// A scene object: name, tag, active flag, a transform and components. Its scene owns it; it owns
// its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Transform.h"

namespace dl {

class Scene;

// The tag of an object nobody tagged.
inline constexpr std::string_view kUntagged = "Untagged";

class GameObject final : public Tracked {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);
    bool destroying() const { return destroying_; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Adds a component made elsewhere (the registry's factories); returns it.
    Component& attach(std::unique_ptr<Component> component);

    template <class T> T* get_component() const {
        for (auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first in listing order, this object first.
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (Transform* c : transform_->children())
            if (auto* t = c->game_object().get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T> T* get_component_in_parent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? &g->transform_->parent()->game_object() : nullptr)
            if (auto* t = g->get_component<T>()) return t;
        return nullptr;
    }
    // A component by registered type name.
    Component* component_by_type(std::string_view type_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "/Root/Child" from the scene root.
    std::string path() const;
    // Kept across scene loads (applies to the root of this object's hierarchy).
    bool kept_across_loads() const { return keep_across_loads_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    template <class T> void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (auto* t : get_components<T>()) out.push_back(t);
        for (Transform* c : transform_->children())
            c->game_object().collect_in_children<T>(out, include_inactive);
    }
    void refresh_active_in_hierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    bool keep_across_loads_ = false;
    unsigned char idle_hooks_ = 0;   // per-frame hooks none of its components uses (engine's note)
    unsigned char listed_hooks_ = 0; // per-frame hooks whose engine list holds it (engine's note)
    std::uint64_t order_ = 0;        // its place in the scene's list: later objects have larger ones
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::get_component() const { return game_object_->get_component<T>(); }
template <class T> T* Component::get_component_in_children(bool include_inactive) const {
    return game_object_->get_component_in_children<T>(include_inactive);
}

}  // namespace dl
