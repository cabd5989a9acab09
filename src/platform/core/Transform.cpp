#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Engine.h"

namespace dl {

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    return parent_ ? normalized(parent_->rotation() * local_rotation_) : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

void Transform::set_position(Vec3 p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
}

void Transform::set_rotation(Quat q) {
    local_rotation_ = parent_ ? normalized(inverse(parent_->rotation()) * q) : normalized(q);
}

Vec3 Transform::transform_point(Vec3 local) const {
    Vec3 p = position() + rotation() * scale(lossy_scale(), local);
    return p;
}

namespace {
Vec3 divide(Vec3 v, Vec3 s) {
    auto safe = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
}  // namespace

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return divide(inverse(rotation()) * (world - position()), lossy_scale());
}

Vec3 Transform::transform_vector(Vec3 local) const { return rotation() * scale(lossy_scale(), local); }

Vec3 Transform::inverse_transform_vector(Vec3 world) const {
    return divide(inverse(rotation()) * world, lossy_scale());
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
    const Vec3 dir = world_target - position();
    if (dir.sqr_length() < 1e-12f) return;
    set_rotation(look_rotation(dir, world_up));
}

void Transform::rotate(Vec3 euler_deg, Space space) {
    const Quat q = quat_from_euler(euler_deg);
    if (space == Space::Self) local_rotation_ = normalized(local_rotation_ * q);
    else set_rotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float angle_deg, Space space) {
    if (space == Space::Self) local_rotation_ = normalized(local_rotation_ * angle_axis(angle_deg, axis));
    else set_rotation(angle_axis(angle_deg, axis) * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self) set_position(position() + transform_direction(delta));
    else set_position(position() + delta);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const bool was_active = game_object().active_in_hierarchy();
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    const Vec3 world_scale = lossy_scale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        local_scale_ = parent_ ? divide(world_scale, parent_->lossy_scale()) : world_scale;
    }
    GameObject& go = game_object();
    go.refresh_active_in_hierarchy();
    if (go.active_in_hierarchy() != was_active && go.scene().live()) {
        if (was_active) go.scene().engine().became_inactive(go);
        else go.scene().engine().became_active(go);
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int i) const {
    return i >= 0 && i < child_count() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->game_object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::sibling_index() const {
    if (!parent_) {
        int i = 0;
        for (auto* r : game_object().scene().roots()) {
            if (&r->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace dl

// Every object answers these through the console; content sets the local ones.
DL_COMPONENT_AS(dl::Transform, Transform) {
    using dl::Transform;
    using dl::Vec3;
    t.property<Vec3>("position", [](const Transform& x) { return x.position(); },
                     [](Transform& x, Vec3 v) { x.set_position(v); });
    t.property<Vec3>("rotation", [](const Transform& x) { return x.euler_angles(); },
                     [](Transform& x, Vec3 v) { x.set_euler_angles(v); });
    t.property<Vec3>("local_position", [](const Transform& x) { return x.local_position(); },
                     [](Transform& x, Vec3 v) { x.set_local_position(v); });
    t.property<Vec3>("local_rotation", [](const Transform& x) { return x.local_euler_angles(); },
                     [](Transform& x, Vec3 v) { x.set_local_euler_angles(v); });
    t.property<Vec3>("local_scale", [](const Transform& x) { return x.local_scale(); },
                     [](Transform& x, Vec3 v) { x.set_local_scale(v); });
}
