#pragma once
// Position, rotation and scale relative to a parent, with world conversions. World values are
// computed from the parent chain when first asked for and kept until a local value of this
// transform or of an ancestor changes, or the parent does.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Component.h"

namespace dl {

enum class Space { World, Self };

class Transform final : public Component {
public:
    ~Transform() override;
    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        changed();
    }
    void set_local_rotation(Quat q) {
        local_rotation_ = normalized(q);
        changed();
    }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        changed();
    }
    Vec3 local_euler_angles() const { return dl::euler_angles(local_rotation_); }
    void set_local_euler_angles(Vec3 e) {
        local_rotation_ = quat_from_euler(e);
        changed();
    }

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossy_scale() const { return world().scale; }
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    Vec3 euler_angles() const { return dl::euler_angles(rotation()); }
    void set_euler_angles(Vec3 e) { set_rotation(quat_from_euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transform_point(Vec3 local) const {
        const World& w = world();
        return w.position + w.rotation * scale(w.scale, local);
    }
    Vec3 inverse_transform_point(Vec3 world_point) const {
        const World& w = world();
        return divide_by_scale(inverse(w.rotation) * (world_point - w.position), w.scale);
    }
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return inverse(rotation()) * world; }
    Vec3 transform_vector(Vec3 local) const;
    Vec3 inverse_transform_vector(Vec3 world) const;

    void look_at(Vec3 world_target, Vec3 world_up = Vec3::up());
    void look_at(const Transform& target, Vec3 world_up = Vec3::up()) { look_at(target.position(), world_up); }
    void rotate(Vec3 euler_deg, Space space = Space::Self);
    void rotate(Vec3 axis, float angle_deg, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);

    // A number that changes whenever the world values may have changed (this transform's or an
    // ancestor's local values, or its parent): who mirrors the world pose elsewhere (a collider
    // in the physics world) compares it instead of the pose.
    std::uint64_t world_version() const {
        world();
        return world_version_;
    }

    // Marks the transform as mirrored elsewhere (a collider's pose in the physics world): from
    // then on every change that may move it is noted in its scene (Scene::take_moved), so the
    // mirror is brought up to date without looking at transforms that did not change.
    void set_mirrored(bool on);
    bool mirrored() const { return mirrored_; }

    Transform* parent() const { return parent_; }
    // Re-parents; with keep_world the world pose stays and the local values change.
    void set_parent(Transform* parent, bool keep_world = true);
    Transform& root();
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of names, "A/B".
    Transform* find(std::string_view path) const;
    int sibling_index() const;
    bool is_child_of(const Transform& other) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    // The world values, brought up to date if a local value or the parent changed since.
    const World& world() const {
        if (!world_valid_ || world_parent_ != parent_) refresh_world();
        return world_;
    }
    void refresh_world() const;
    // Component-wise division, 0 where the scale is 0.
    static Vec3 divide_by_scale(Vec3 v, Vec3 s) {
        auto safe = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
    }
    // Marks the world values of this transform and of all its descendants out of date.
    void changed();

    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable World world_;
    mutable const Transform* world_parent_ = nullptr;   // the parent world_ was computed under
    mutable bool world_valid_ = false;
    mutable std::uint64_t world_version_ = 0;   // counts the recomputations of world_
    bool mirrored_ = false;
};

}  // namespace dl
