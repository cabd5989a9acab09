/*
 * Owns a scene's objects, delays the waking of components while a batch is open, and finds objects
 * by name, path or tag. Each change draws a fresh stamp from a shared counter, and holders of
 * derived data, such as the tag cache here, compare stamps to learn that they must rebuild.
 * Creation adds to the end of the list, so searches that return one object give the earliest
 * created match.
 */
#include "core/Scene.h"

#include <algorithm>
#include <atomic>

#include "core/Engine.h"

namespace dl {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) { objects_changed(); }

void Scene::note_moved(Transform& t) {
    // Nobody may be taking the list (a scene without a physics step): it holds each at most once
    // past a few thousand entries.
    if (moved_.size() >= 4096) {
        // Sorting by address loses the order of movement, so whoever takes the list must not rely
        // on it.
        std::sort(moved_.begin(), moved_.end());
        moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    }
    moved_.push_back(&t);
}

namespace {
// Shared by all scenes, so two scenes never hold the same stamp. The first one drawn is 1, which
// leaves 0 to mean that nothing has been cached yet.
std::atomic<std::uint64_t> g_next_stamp{0};
}  // namespace

void Scene::objects_changed() {
    objects_stamp_ = ++g_next_stamp;
    hierarchy_stamp_ = objects_stamp_;
    tags_stamp_ = objects_stamp_;
}

void Scene::tags_changed() { tags_stamp_ = ++g_next_stamp; }

void Scene::hierarchy_changed() { hierarchy_stamp_ = ++g_next_stamp; }

std::uint64_t Scene::next_order() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// Walks the list front to back with a growing counter, so order numbers again rise with list
// position.
void Scene::renumber() {
    for (auto& o : objects_) o->order_ = next_order();
}

Scene::~Scene() {
    // Children are deleted with the rest; clear parent links first so no destructor walks them.
    for (auto& o : objects_) {
        o->transform_->parent_ = nullptr;
        o->transform_->children_.clear();
    }
    // Objects go before extensions, so component destructors can still reach the scene's
    // extensions.
    objects_.clear();
    extensions_.clear();
}

GameObject& Scene::create_object(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    go.order_ = next_order();
    objects_.push_back(std::move(owned));
    // The objects stamp stays as it is, because a new object only joins at the end of the list.
    hierarchy_changed();
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        // Under an inactive parent the new object must not count as active.
        go.refresh_active_in_hierarchy();
    }
    return go;
}

Scene::Batch::Batch(Scene& s) : scene_(s) { ++scene_.batch_depth_; }

Scene::Batch::~Batch() {
    if (--scene_.batch_depth_ > 0) return;
    // The list is moved out first because waking a component may add more or open another batch,
    // which would otherwise change the vector during the loop.
    auto batched = std::move(scene_.batched_);
    scene_.batched_.clear();
    // In a scene that is not live the held components are dropped from the list without being
    // woken here.
    if (!scene_.live_) return;
    for (auto& ref : batched)
        if (Component* c = ref.get()) scene_.engine_->wake(*c);
}

void Scene::component_added(Component& c) {
    hierarchy_changed();
    if (batch_depth_ > 0) {
        batched_.emplace_back(&c);
        return;
    }
    if (live_) engine_->wake(c);
}

GameObject* Scene::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        std::string_view rest = name;
        const bool from_root = rest.starts_with('/');
        if (from_root) rest.remove_prefix(1);
        const auto slash = rest.find('/');
        const std::string_view head = rest.substr(0, slash);
        // "/Car/Wheel/Hub" splits into head "Car", matched against roots, and tail "Wheel/Hub",
        // searched below that root. With no tail the root itself is the answer.
        const std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        for (auto& o : objects_) {
            if (o->destroying_ || o->transform_->parent_ || o->name_ != head) continue;
            Transform* t = tail.empty() ? o->transform_ : o->transform_->find(tail);
            // On a missing or inactive match the loop goes on, since several roots may share the
            // name.
            if (t && t->game_object().active_in_hierarchy_) return &t->game_object();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroying_ && o->active_in_hierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Scene::find_with_tag(std::string_view tag) const {
    // The cached pointers hold only for one tags stamp. Code that changes the tag, active state or
    // destruction of a tagged object must call tags_changed, or an outdated answer is returned.
    if (first_with_tag_stamp_ != tags_stamp_) {
        first_with_tag_.clear();
        first_with_tag_stamp_ = tags_stamp_;
    }
    // Untagged objects come and go without changing the stamp.
    if (tag == kUntagged) {
        for (auto& o : objects_)
            if (!o->destroying_ && o->active_in_hierarchy_ && o->tag_ == tag) return o.get();
        return nullptr;
    }
    // A stored null is a remembered miss and is returned without searching again.
    if (auto it = first_with_tag_.find(tag); it != first_with_tag_.end()) return it->second;
    GameObject* found = nullptr;
    for (auto& o : objects_)
        if (!o->destroying_ && o->active_in_hierarchy_ && o->tag_ == tag) {
            found = o.get();
            break;
        }
    first_with_tag_.emplace(std::string(tag), found);
    return found;
}

std::vector<GameObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// Unlike find, this also returns inactive objects and needs no slash: "A" and "/A" name the same
// root.
GameObject* Scene::find_path(std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->destroying_ || o->transform_->parent_ || o->name_ != head) continue;
        Transform* t = tail.empty() ? o->transform_ : o->transform_->find(tail);
        if (t) return &t->game_object();
    }
    return nullptr;
}

// Objects already marked for destruction are included, unlike in the searches above.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_->parent_) out.push_back(o.get());
    return out;
}

}  // namespace dl
