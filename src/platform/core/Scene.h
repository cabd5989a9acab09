#pragma once
// A scene owns its objects in creation order, which is also the order of their updates.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/GameObject.h"

namespace dl {

class Engine;

// Per-scene state of an engine module (the physics world, for example).
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    // Lifecycle callbacks run only in a live scene; a scene built in the background is not live.
    bool live() const { return live_; }

    // A new active object; its components awake as they are added (unless a batch is open).
    GameObject& create_object(std::string name, Transform* parent = nullptr);

    // Holds back awake/on_enable of components added meanwhile until the outermost batch closes,
    // so a whole tree is wired before any of it wakes (templates, content).
    class Batch {
    public:
        explicit Batch(Scene& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
    };

    // First active object with the name ("A/B" paths search below roots), or with the tag.
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // An object by its full path "/A/B" from the scene root, active or not.
    GameObject* find_path(std::string_view path) const;
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t object_count() const { return objects_.size(); }

    template <class T>
    T& extension() {
        auto it = extensions_.find(typeid(T));
        if (it == extensions_.end()) it = extensions_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* find_extension() const {
        auto it = extensions_.find(typeid(T));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Changes whenever objects leave the list other than by being destroyed at the end of a
    // frame, or an object that had shown it needs no per-frame hook gains a component; objects
    // added join at the end of the list. Never repeats, across scenes too, so a list drawn from
    // the objects can tell it must be drawn again.
    std::uint64_t objects_stamp() const { return objects_stamp_; }
    // Changes with the objects' stamp and whenever an object is switched on or off, a component
    // enabled or disabled, an object re-parented or re-tagged: what a tree walked from the objects
    // depends on.
    std::uint64_t hierarchy_stamp() const { return hierarchy_stamp_; }
    void hierarchy_changed();
    // What find_with_tag answers depends on: objects leaving, and tagged objects re-tagged, switched
    // on or off or destroyed. Objects left "Untagged" coming and going do not change it.
    void tags_changed();

    // Mirrored transforms (Transform::set_mirrored) that may have moved since they were last
    // taken, once or more each; the list is empty afterwards.
    void take_moved(std::vector<Transform*>& out) {
        out.clear();
        out.swap(moved_);
    }
    void note_moved(Transform& t);
    void forget_moved(const Transform& t) { std::erase(moved_, &t); }

private:
    friend class Engine;
    friend class GameObject;
    void component_added(Component& c);
    void objects_changed();
    // Creation numbers that follow the list's order; a scene whose list was put together from two
    // (survivors first) is numbered again.
    static std::uint64_t next_order();
    void renumber();

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    int batch_depth_ = 0;
    std::vector<Ref<Component>> batched_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objects_stamp_ = 0;
    std::uint64_t hierarchy_stamp_ = 0;
    std::vector<Transform*> moved_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
    std::uint64_t tags_stamp_ = 0;
    // The answers of find_with_tag for the current tags stamp: components look a missing
    // reference up by its tag every frame, and each lookup would walk every object.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, GameObject*, TagHash, std::equal_to<>> first_with_tag_;
    mutable std::uint64_t first_with_tag_stamp_ = 0;
};

}  // namespace dl
