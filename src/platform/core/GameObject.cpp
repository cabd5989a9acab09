/*
 * Builds scene objects, attaches their components and keeps each object's cached active state in
 * step with its own flag and its parent's state. Changes are reported to the scene, and switches
 * of active state also to the engine while the scene is live. Type lookups and paths are worked
 * out afresh on each call.
 */
#include "core/GameObject.h"

#include <vector>

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/Scene.h"

namespace dl {

// The transform is the first component: components_ owns it and transform_ only borrows it. It
// skips attach, so the scene gets no component_added call for it.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->game_object_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Handles to the components read empty from here on.
    for (auto& c : components_) c->kill_handles();
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.game_object_ = this;
    // The newcomer may use any hook; the engine looks at the object again.
    if (idle_hooks_ != 0) {
        idle_hooks_ = 0;
        scene_->objects_changed();
    }
    components_.push_back(std::move(component));
    scene_->component_added(c);
    return c;
}

// The flag can change without the effective state changing: under an inactive parent,
// set_active(true) finds was and now both false and stops after telling the scene.
void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    scene_->hierarchy_changed();
    // Read before the refresh below, which overwrites the cached value.
    const bool was = active_in_hierarchy_;
    const Transform* parent = transform_->parent();
    const bool now = active && (!parent || parent->game_object().active_in_hierarchy_);
    if (was == now) return;
    refresh_active_in_hierarchy();
    if (!scene_->live()) return;
    if (now) scene_->engine().became_active(*this);
    else scene_->engine().became_inactive(*this);
}

void GameObject::set_tag(std::string t) {
    if (tag_ == t) return;
    tag_ = std::move(t);
    scene_->hierarchy_changed();
    scene_->tags_changed();
}

void GameObject::refresh_active_in_hierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = active_self_ && (!parent || parent->game_object().active_in_hierarchy_);
    if (now != active_in_hierarchy_) {
        scene_->hierarchy_changed();
        if (tag_ != kUntagged) scene_->tags_changed();
    }
    const bool switched_on = now && !active_in_hierarchy_;
    active_in_hierarchy_ = now;
    if (switched_on && scene_->live()) scene_->engine().became_active_in_hierarchy(*this);
    // Children read this object's cached state, so it must be stored before they are visited.
    for (Transform* c : transform_->children()) c->game_object().refresh_active_in_hierarchy();
}

// An exact type match wins over a subclass, even one attached earlier. Components being destroyed
// are skipped, and an unregistered name gives null.
Component* GameObject::component_by_type(std::string_view type_name) const {
    const TypeInfo* info = Registry::instance().find(type_name);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->destroying_ && c->type_info() == info) return c.get();
    // A registered base type matches its registered subclasses too.
    for (auto& c : components_) {
        if (c->destroying_) continue;
        const TypeInfo* t = c->type_info();
        if (!t) continue;
        for (auto b : t->bases)
            if (b == info->type) return c.get();
    }
    return nullptr;
}

std::string GameObject::path() const {
    // Names are gathered leaf first and joined root first: prepending each would cost the square
    // of the depth.
    std::vector<const std::string*> names;
    // Each name counts one extra for its slash: Root and Child give 5 + 6 = 11, the length of
    // "/Root/Child".
    std::size_t length = 0;
    for (const Transform* t = transform_; t; t = t->parent()) {
        names.push_back(&t->game_object().name());
        length += 1 + names.back()->size();
    }
    std::string p;
    p.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) p.append("/").append(**it);
    return p;
}

}  // namespace dl
