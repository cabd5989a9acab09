/*
 * Keeps a tree of positions, rotations and scales whose world values are cached and recomputed on
 * demand. A setter stores local values, converting world input through the parent first, then
 * calls changed(), which marks this node and its subtree out of date. The next world read reaches
 * refresh_world(), which asks the parent for its own world values first and so climbs as far as
 * needed. Mirrored nodes are also reported to their scene as they go out of date.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "core/Engine.h"

namespace dl {

void Transform::refresh_world() const {
    // Re-parented behind our back (by the scene or the engine): the subtree is out of date too.
    if (world_valid_)
        for (Transform* c : children_) c->changed();
    if (parent_) {
        const World& p = parent_->world();
        // The local offset is scaled, then rotated, then moved: under an unrotated parent at x =
        // 10 with scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        world_.position = p.position + p.rotation * scale(p.scale, local_position_);
        world_.rotation = normalized(p.rotation * local_rotation_);
        world_.scale = scale(p.scale, local_scale_);
    } else {
        world_.position = local_position_;
        world_.rotation = local_rotation_;
        world_.scale = local_scale_;
    }
    // Remembering the parent used here lets world() notice a parent_ that was assigned directly,
    // without changed().
    world_parent_ = parent_;
    world_valid_ = true;
    ++world_version_;
}

void Transform::changed() {
    // A transform out of date has no descendant in date: each refresh brings its ancestors up
    // to date first, and each change marks the whole subtree. A mirrored one is noted when it
    // goes out of date; until it is read again it stays out of date and noted.
    if (!world_valid_) return;
    world_valid_ = false;
    if (mirrored_) game_object().scene().note_moved(*this);
    for (Transform* c : children_) c->changed();
}

// Turning this on must leave the world values valid, because changed() returns early on an
// out-of-date transform and would then note nothing.
void Transform::set_mirrored(bool on) {
    if (on == mirrored_) return;
    mirrored_ = on;
    // Read now, so the next change is the one noted.
    if (on) world();
}

Transform::~Transform() {
    // The scene was handed this transform by reference, so it has to drop it before the memory
    // goes. The game object and its scene must still exist at this point.
    if (mirrored_) game_object().scene().forget_moved(*this);
}

void Transform::set_position(Vec3 p) {
    // Undoes the parent's world transform. On an axis where the parent's scale is 0 the local
    // value becomes 0, since no local value could reach the target.
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    changed();
}

void Transform::set_rotation(Quat q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q; the order of the
    // factors matters.
    local_rotation_ = parent_ ? normalized(inverse(parent_->rotation()) * q) : normalized(q);
    changed();
}

Vec3 Transform::transform_vector(Vec3 local) const { return rotation() * scale(lossy_scale(), local); }

Vec3 Transform::inverse_transform_vector(Vec3 world) const {
    return divide_by_scale(inverse(rotation()) * world, lossy_scale());
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
    const Vec3 dir = world_target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqr_length() < 1e-12f) return;
    set_rotation(look_rotation(dir, world_up));
}

void Transform::rotate(Vec3 euler_deg, Space space) {
    const Quat q = quat_from_euler(euler_deg);
    // Multiplying on the right turns about the transform's own axes; multiplying on the left, as
    // below, turns about the world's.
    if (space == Space::Self) set_local_rotation(local_rotation_ * q);
    else set_rotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float angle_deg, Space space) {
    if (space == Space::Self) set_local_rotation(local_rotation_ * angle_axis(angle_deg, axis));
    else set_rotation(angle_axis(angle_deg, axis) * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    // The delta is rotated but not scaled, so a step of 1 covers one world unit whatever the
    // scale.
    if (space == Space::Self) set_position(position() + transform_direction(delta));
    else set_position(position() + delta);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    game_object().scene().hierarchy_changed();
    const bool was_active = game_object().active_in_hierarchy();
    // The world pose has to be read before parent_ changes, as afterwards it would be computed
    // under the new parent.
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    const Vec3 world_scale = lossy_scale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    changed();
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        // A world scale of 3 under a parent scaled by 2 becomes a local 1.5.
        set_local_scale(parent_ ? divide_by_scale(world_scale, parent_->lossy_scale()) : world_scale);
    }
    GameObject& go = game_object();
    go.refresh_active_in_hierarchy();
    // The engine hears only of a real flip in activity, and only in a live scene.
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

// An empty path gives this transform. The first child with a matching name is taken without
// backtracking: if two children are called "A" and only the second has a "B", "A/B" gives null.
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
        // A root has no parent list to search, so its place is counted among the scene's roots.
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
    // World properties convert through the parent at the moment they are set, so a later change of
    // parent pose moves the result.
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
