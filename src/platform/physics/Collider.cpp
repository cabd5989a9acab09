#include "physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace dl {

using physics::to_bt;

Collider::Collider() = default;
Collider::~Collider() { release(); }

void Collider::release() {
    detach();
    shape_.reset();
}

void Collider::on_enable() {
    live_ = true;
    attach();
}

void Collider::on_disable() {
    live_ = false;
    detach();
}

void Collider::shape_changed() {
    if (world_) world_->watch_shape(*this);
    // A body's own colliders are looked at every step by the body.
}

void Collider::shape_pose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.transform_point(shape_center());
    rotation = t.rotation();
}

RigidBody* Collider::find_body() const {
    for (const GameObject* g = &game_object(); g;
         g = g->transform().parent() ? &g->transform().parent()->game_object() : nullptr) {
        for (auto& c : g->components())
            if (auto* b = c->as<RigidBody>(); b && b->live()) return b;
    }
    return nullptr;
}

bool Collider::shape_stale() const {
    if (!shape_ || !(shape_key() == built_key_)) return true;
    // The scale only changes with the world pose.
    const Transform& t = transform();
    return t.world_version() != scale_version_ && !(t.lossy_scale() == built_scale_);
}

bool Collider::refresh_shape() {
    if (!shape_stale()) return false;
    const Transform& t = transform();
    const Vec3 scale = t.lossy_scale();
    built_key_ = shape_key();
    built_scale_ = scale;
    scale_version_ = t.world_version();
    shape_.reset();
    shape_ = make_shape(scale);
    return true;
}

void Collider::attach() {
    detach();
    if (!live_) return;
    RigidBody* body = find_body();
    if (body && !is_trigger) {
        if (static_only()) {
            log_once(describe() + "#static-only", describe() + ": a mesh collider cannot move with a rigid body; it is left out of the body's shape");
            return;
        }
        body_ = body;
        in_compound_ = true;
        placed_as_trigger_ = false;
        body->rebuild_shape();
        return;
    }
    refresh_shape();
    if (!shape_) return;
    // A stand-alone object: static scenery, or a trigger (riding on its body if it has one). Its
    // transform tells the world when it moves.
    transform().set_mirrored(true);
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    Vec3 p;
    Quat q;
    shape_pose(p, q);
    object_->setWorldTransform(to_bt(p, q));
    synced_position_ = p;
    synced_rotation_ = q;
    synced_version_ = transform().world_version();
    int flags = object_->getCollisionFlags();
    if (is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object_->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, Bullet leaves its bounds alone each step; a move by hand updates them (sync_pose).
        object_->setActivationState(ISLAND_SLEEPING);
    }
    object_->setCollisionFlags(flags);
    body_ = body;
    placed_as_trigger_ = is_trigger;
    link_ = PhysicsLink{body, this};
    object_->setUserPointer(&link_);
    world_ = &physics_world(game_object());
    if (body) {
        // A body's trigger does not report its own body.
        object_->setIgnoreCollisionCheck(body->bullet_body(), true);
        world_->bullet().addCollisionObject(object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world_->bullet().addCollisionObject(object_.get(), btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    world_->add_object(*this);
}

void Collider::detach() {
    if (object_ && world_) {
        world_->forget_pairs(object_.get());
        world_->bullet().removeCollisionObject(object_.get());
        world_->remove_object(*this);
    }
    object_.reset();
    world_ = nullptr;
    RigidBody* b = body_;
    const bool was_in_compound = in_compound_;
    body_ = nullptr;
    in_compound_ = false;
    // Leaving a compound: the body rebuilds without this collider.
    if (b && was_in_compound && b->live()) b->rebuild_shape();
}

bool Collider::sync_pose() {
    if (!object_) return true;
    if (placed_as_trigger_ != is_trigger || shape_stale()) return false;
    // Scenery that nothing moved costs one comparison: the pose is read only after its transform
    // (or an ancestor) changed.
    const std::uint64_t version = transform().world_version();
    if (version == synced_version_) return true;
    synced_version_ = version;
    scale_version_ = version;   // shape_stale just compared the scale
    Vec3 p;
    Quat q;
    shape_pose(p, q);
    if (p == synced_position_ && q == synced_rotation_) return true;
    btVector3 was_lo, was_hi, now_lo, now_hi;
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), was_lo, was_hi);
    object_->setWorldTransform(to_bt(p, q));
    synced_position_ = p;
    synced_rotation_ = q;
    if (world_) {
        world_->bullet().updateSingleAabb(object_.get());
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), now_lo, now_hi);
        was_lo.setMin(now_lo);
        was_hi.setMax(now_hi);
        world_->note_edit(physics::to_dl(was_lo), physics::to_dl(was_hi));
    }
    return true;
}

}  // namespace dl
