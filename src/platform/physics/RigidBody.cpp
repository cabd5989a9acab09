/*
 * Keeps a Bullet body in step with its game object while the component is enabled. The Bullet body
 * exists from on_enable to on_disable; outside that time velocities are held in pending fields,
 * and forces do nothing. Around a physics step, before_step takes in changed shapes, masses and
 * object poses, apply_drag slows the body, and after_step caps the spin and writes the pose back
 * to the object. Both ends record the synced pose, which is how a move by hand is told from the
 * body's own motion. The Bullet body's origin is the centre of mass, so poses are shifted by it on
 * the way in and out.
 */
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsWheel.h"
#include "physics/PhysicsWorld.h"

namespace dl {

using physics::to_bt;
using physics::to_dl;

namespace {
// Six significant digits, as a person writes them: 0.01, not 0.009999999776482582.
std::string short_number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A body without colliders still needs an inertia; that of a solid ball of this radius.
constexpr float kBareBodyRadius = 0.5f;
}  // namespace

RigidBody::RigidBody() = default;

// Does nothing if on_disable already ran, since destroy_body returns early without a body.
RigidBody::~RigidBody() { destroy_body(); }

void RigidBody::on_enable() { create_body(); }

void RigidBody::on_disable() { destroy_body(); }

// Gives the object's own origin, not the centre of mass. Callers add rotation * center_of_mass_ to
// get the place of the Bullet body.
void RigidBody::object_pose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    rotation = t.rotation();
    position = t.position();
}

namespace {

// Farther than a step of driving carries a car, or turned more than a few degrees: small
// corrections by hand (a held pose in a test, a nudge) keep the wheels' contacts meaningful.
bool is_jump(Vec3 from, Quat from_rotation, Vec3 to, Quat to_rotation) {
    constexpr float kDistance = 1.0f;                       // m
    constexpr float kHalfAngleCos = 0.99905f;               // cos(5° / 2)
    // The dot product of two unit quaternions is the cosine of half the angle between them. q and
    // -q are the same rotation, hence the absolute value.
    const float d = std::fabs(from_rotation.x * to_rotation.x + from_rotation.y * to_rotation.y +
                              from_rotation.z * to_rotation.z + from_rotation.w * to_rotation.w);
    return distance(from, to) > kDistance || d < kHalfAngleCos;
}

}  // namespace

// Measured against the synced pose, which both write_transform and before_step renew, so the
// answer goes back to false once the next step has taken the move in.
bool RigidBody::moved_by_hand() const {
    if (!body_) return false;
    Vec3 p;
    Quat q;
    object_pose(p, q);
    return is_jump(synced_position_, synced_rotation_, p, q);
}

void RigidBody::create_body() {
    if (body_) return;
    world_ = &physics_world(game_object());
    compound_ = std::make_unique<btCompoundShape>();
    placeholder_ = std::make_unique<btSphereShape>(0.01f);
    // The mass of 1 and the tiny sphere only get the body constructed; rebuild_shape below puts in
    // the real shape, mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, placeholder_.get());
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body_ = std::make_unique<btRigidBody>(info);
    // Bullet would otherwise put a resting body to sleep, and later changes of force or velocity
    // could go unnoticed.
    body_->setActivationState(DISABLE_DEACTIVATION);
    link_ = PhysicsLink{this, nullptr};
    body_->setUserPointer(&link_);
    Vec3 p;
    Quat q;
    object_pose(p, q);
    body_->setCenterOfMassTransform(to_bt(p + q * center_of_mass_, q));
    synced_position_ = p;
    synced_rotation_ = q;
    // No mass of at least min_mass equals -1, so the next apply_mass cannot take its early return.
    applied_mass_ = -1;
    world_->bullet().addRigidBody(body_.get());
    world_->add_body(*this);
    // Colliders already placed (as scenery, or in an outer body) now belong to this body.
    for (Collider* c : game_object().get_components_in_children<Collider>())
        if (c->live() && c->find_body() == this) c->attach();
    rebuild_shape();
    // These are the velocities set while there was no body, or those destroy_body saved, so
    // disabling and enabling again keeps the motion.
    body_->setLinearVelocity(to_bt(pending_velocity_));
    body_->setAngularVelocity(to_bt(pending_angular_velocity_));
    wheels_dirty_ = true;
}

void RigidBody::destroy_body() {
    if (!body_) return;
    // Must be read while body_ still exists: afterwards velocity() and angular_velocity() return
    // the pending fields themselves.
    pending_velocity_ = velocity();
    pending_angular_velocity_ = angular_velocity();
    if (world_) {
        // Bullet's world holds a plain pointer to the body, so it has to be taken out before the
        // body is freed. The body in turn points at its shape, so the shapes go last.
        world_->forget_pairs(body_.get());
        world_->bullet().removeRigidBody(body_.get());
        world_->remove_body(*this);
    }
    body_.reset();
    compound_.reset();
    placeholder_.reset();
    // Colliders of this body fall back to being scenery, or join an outer body.
    const std::vector<Collider*> orphans = children_;
    children_.clear();
    for (Collider* c : orphans) {
        c->body_ = nullptr;
        c->in_compound_ = false;
        // Colliders that are inactive or on their way out are only unlinked, not placed in the
        // world again.
        if (c->live() && c->game_object().active_in_hierarchy() && !c->game_object().destroying()) c->attach();
    }
    world_ = nullptr;
}

// Builds a new compound from scratch with the body out of the world, then puts it back. Called for
// a changed collider set, a stale shape or a moved centre of mass; child poses are relative to
// that centre, so each of these makes the old compound wrong.
void RigidBody::rebuild_shape() {
    shape_dirty_ = false;
    if (!body_) return;
    world_->note_edit();
    world_->bullet().removeRigidBody(body_.get());
    children_.clear();
    std::vector<Collider*> now_triggers;
    for (Collider* c : game_object().get_components_in_children<Collider>()) {
        if (!c->live() || c->body_ != this || !c->in_compound_) continue;
        if (c->is_trigger) {
            now_triggers.push_back(c);
            continue;
        }
        c->refresh_shape();
        if (c->shape_) children_.push_back(c);
    }
    // The flag turns on Bullet's bounding tree over the children, which is of use only with more
    // than one.
    compound_ = std::make_unique<btCompoundShape>(children_.size() > 1);
    Vec3 bp;
    Quat bq;
    object_pose(bp, bq);
    const Quat inv = inverse(bq);
    for (Collider* c : children_) {
        Vec3 p;
        Quat q;
        c->shape_pose(p, q);
        // Child poses are relative to the centre of mass. With an unturned body at (10,0,0), a
        // centre of mass of (0.5,0,0) and a collider at (12,0,0), the child sits at (1.5,0,0).
        const Vec3 local = inv * (p - bp) - center_of_mass_;
        // Children are added in the order of children_, so Bullet's child index can be used
        // directly in child_collider. The compound only points at the shapes; the colliders own
        // them.
        compound_->addChildShape(to_bt(local, normalized(inv * q)), c->shape_.get());
    }
    int flags = body_->getCollisionFlags();
    // Replacing compound_ above freed any earlier compound, so the body must get a new shape
    // before it returns to the world. The placeholder is there only because Bullet needs a shape;
    // without contact response nothing bumps into it.
    if (children_.empty()) {
        body_->setCollisionShape(placeholder_.get());
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        body_->setCollisionShape(compound_.get());
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body_->setCollisionFlags(flags);
    // Inertia depends on the shape, so it has to be worked out again even when the mass field is
    // unchanged.
    applied_mass_ = -1;
    apply_mass();
    world_->bullet().addRigidBody(body_.get());
    if (!applied_gravity_) body_->setGravity(btVector3(0, 0, 0));
    // A compound member turned trigger becomes a stand-alone trigger riding on this body.
    for (Collider* c : now_triggers) {
        c->body_ = nullptr;
        c->in_compound_ = false;
        c->attach();
    }
}

// Compares the fields with what was last applied, so it is cheap to call before each step and
// plain field writes need no setter.
void RigidBody::apply_mass() {
    if (!body_) return;
    if (applied_mass_ == mass && applied_kinematic_ == is_kinematic && applied_gravity_ == use_gravity) return;
    float m = mass;
    // Written as a negated >= so that a mass that is not a number is caught too.
    if (!(m >= min_mass)) {
        log_once(describe() + "#mass", describe() + ": mass " + std::to_string(mass) + " is below the lightest body, " +
                                            std::to_string(min_mass) + "; using that");
        m = min_mass;
    }
    int flags = body_->getCollisionFlags();
    if (is_kinematic) {
        // Zero mass means an inverse mass of zero in Bullet: forces and contacts cannot move the
        // body.
        body_->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        if (children_.empty()) {
            // A solid ball has inertia 2/5·m·r²: a bare body of 10 kg gets 0.4 · 10 · 0.25 = 1
            // kg·m².
            const float i = 0.4f * m * kBareBodyRadius * kBareBodyRadius;
            inertia = btVector3(i, i, i);
        } else {
            compound_->calculateLocalInertia(m, inertia);
        }
        body_->setMassProps(m, inertia);
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body_->setCollisionFlags(flags);
    // Refreshes the world-space inverse inertia from the local one just set; effective_mass and
    // add_torque read it.
    body_->updateInertiaTensor();
    // Bullet keeps gravity as a force, acceleration times mass, so it is set after setMassProps.
    // The flag stops the world from giving its own gravity to a body that is added while
    // use_gravity is off.
    if (use_gravity) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(to_bt(PhysicsWorld::kGravity));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // Stores the field, not the clamped m. With m, a mass below min_mass would never match and
    // would be applied again before each step.
    applied_mass_ = mass;
    applied_kinematic_ = is_kinematic;
    applied_gravity_ = use_gravity;
}

// The order matters: shape first, since inertia depends on it, then mass and kind, then the pose,
// whose bounds are taken from the final shape.
void RigidBody::before_step(float) {
    if (!body_) return;
    for (Collider* c : children_)
        if (c->shape_stale() || c->is_trigger) shape_dirty_ = true;
    if (shape_dirty_) rebuild_shape();
    // Read before apply_mass overwrites applied_kinematic_. If rebuild_shape has just run, it
    // already applied the new kind and added the body again, so this is false.
    const bool kinematic_changed = applied_kinematic_ != is_kinematic;
    apply_mass();
    if (kinematic_changed) {
        // Re-adding puts the body in the broadphase group that matches its new kind.
        world_->note_edit();
        world_->bullet().removeRigidBody(body_.get());
        world_->bullet().addRigidBody(body_.get());
        if (!use_gravity) body_->setGravity(btVector3(0, 0, 0));
    }
    followed_hand_ = false;
    Vec3 p;
    Quat q;
    object_pose(p, q);
    // An exact comparison is enough because write_transform stores the pose as the transform gives
    // it back, rounding included.
    if (p == synced_position_ && q == synced_rotation_) return;
    if (!physics::finite(p) || !physics::finite(q)) {
        log_once(describe() + "#pose", describe() + ": the object's position or rotation is not a number; the body stays where it was");
        return;
    }
    // The object was moved by hand: the body follows it there. Rays elsewhere still hold: the
    // edit names where the body was and where it is now.
    btVector3 was_lo, was_hi, now_lo, now_hi;
    // Taken before the move, while the body still has its old transform.
    body_->getCollisionShape()->getAabb(body_->getWorldTransform(), was_lo, was_hi);
    const btTransform t = to_bt(p + q * center_of_mass_, q);
    // Bullet works out a kinematic body's velocity from the gap between its previous and its new
    // transform, so only the world transform is set here. For a dynamic body the interpolation
    // transform moves along, and the jump does not count as speed.
    if (is_kinematic) body_->setWorldTransform(t);
    else body_->setCenterOfMassTransform(t);
    followed_hand_ = is_jump(synced_position_, synced_rotation_, p, q);
    synced_position_ = p;
    synced_rotation_ = q;
    // Brings the broadphase box to the new place at once, so queries made before the step find the
    // body there.
    world_->bullet().updateSingleAabb(body_.get());
    body_->getCollisionShape()->getAabb(body_->getWorldTransform(), now_lo, now_hi);
    // Grows the old box to hold the new one: a body spanning -1 to 1 in x that moves by 5 reports
    // -1 to 6.
    was_lo.setMin(now_lo);
    was_hi.setMax(now_hi);
    world_->note_edit(physics::to_dl(was_lo), physics::to_dl(was_hi));
}

void RigidBody::apply_drag(float dt) {
    if (!body_ || is_kinematic) return;
    // Drag of 2 with a dt of 0.02 keeps 0.96 of the velocity. The floor at zero stops a large drag
    // from turning the motion round: 100 with 0.02 would give -1.
    const float lin = std::max(0.0f, 1.0f - drag * dt);
    const float ang = std::max(0.0f, 1.0f - angular_drag * dt);
    if (lin != 1.0f) body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    if (ang != 1.0f) body_->setAngularVelocity(body_->getAngularVelocity() * ang);
    // Taken after drag and before the solver runs, so contacts can be judged by the speed they
    // were met with rather than what was left afterwards.
    pre_step_velocity_ = to_dl(body_->getLinearVelocity());
}

void RigidBody::after_step() {
    if (!body_) return;
    if (!is_kinematic) {
        const btVector3 w = body_->getAngularVelocity();
        const float len = w.length();
        const float cap = std::max(0.0f, max_angular_velocity);
        // Scales the length and keeps the axis: a spin of 14 rad/s under a cap of 7 is halved.
        if (len > cap) body_->setAngularVelocity(len > 0 ? w * (cap / len) : btVector3(0, 0, 0));
    }
    write_transform();
}

void RigidBody::write_transform() {
    const btTransform& t = body_->getWorldTransform();
    const Quat q = normalized(to_dl(t.getRotation()));
    // The reverse of the shift in create_body: from the centre of mass back to the object's
    // origin.
    const Vec3 p = to_dl(t.getOrigin()) - q * center_of_mass_;
    // A pose that is not finite never reaches the object, which keeps its last one.
    if (!physics::finite(p) || !physics::finite(q)) return;
    Transform& tr = transform();
    tr.set_position(p);
    tr.set_rotation(q);
    // Read back what the transform holds, so only a real move counts as one next step.
    object_pose(synced_position_, synced_rotation_);
}

Collider* RigidBody::child_collider(int index) const {
    // Bullet reports -1 where it has no child index. With a single collider the answer is clear
    // whatever the index; otherwise the result is null, so callers must check.
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return children_.size() == 1 ? children_[0] : nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// ---- state ----

Vec3 RigidBody::velocity() const { return body_ ? to_dl(body_->getLinearVelocity()) : pending_velocity_; }

void RigidBody::set_velocity(Vec3 v) {
    // A velocity that is not finite is dropped silently and the old one kept.
    if (!physics::finite(v)) return;
    if (body_) body_->setLinearVelocity(to_bt(v));
    else pending_velocity_ = v;
}

Vec3 RigidBody::angular_velocity() const {
    return body_ ? to_dl(body_->getAngularVelocity()) : pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(Vec3 w) {
    if (!physics::finite(w)) return;
    if (body_) body_->setAngularVelocity(to_bt(w));
    else pending_angular_velocity_ = w;
}

void RigidBody::set_center_of_mass(Vec3 local) {
    if (local == center_of_mass_ || !physics::finite(local)) return;
    center_of_mass_ = local;
    if (!body_) return;
    // The Bullet body sits at the centre of mass; the object, and so what is drawn, stays put.
    Vec3 p;
    Quat q;
    object_pose(p, q);
    // The stored velocities are carried over unchanged, so they now describe the motion of the new
    // centre. The synced pose is left alone because the object did not move.
    const btVector3 v = body_->getLinearVelocity();
    const btVector3 w = body_->getAngularVelocity();
    body_->setCenterOfMassTransform(to_bt(p + q * center_of_mass_, q));
    body_->setLinearVelocity(v);
    body_->setAngularVelocity(w);
    rebuild_shape();
}

Vec3 RigidBody::world_center_of_mass() const {
    if (body_) return to_dl(body_->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * center_of_mass_;
}

// Linear velocity plus spin × arm, with the arm taken from the centre of mass. Without a live body
// only the pending linear velocity is given and the spin is not counted.
Vec3 RigidBody::point_velocity(Vec3 world_point) const {
    if (!body_) return pending_velocity_;
    return to_dl(body_->getVelocityInLocalPoint(to_bt(world_point) - body_->getCenterOfMassPosition()));
}

float RigidBody::effective_mass(Vec3 world_point, Vec3 direction) const {
    // A kinematic body has an inverse mass of zero and also answers with its mass field.
    if (!body_ || !(body_->getInvMass() > 0)) return mass;
    const btVector3 d = to_bt(direction.normalized());
    const btVector3 arm = (to_bt(world_point) - body_->getCenterOfMassPosition()).cross(d);
    // A push through the centre has no arm and meets the full mass. For 2 kg, an arm of length 1
    // and an inverse inertia of 0.5 about it, the result is 1 / (0.5 + 0.5) = 1 kg.
    const float inv = body_->getInvMass() + arm.dot(body_->getInvInertiaTensorWorld() * arm);
    return inv > 0 && std::isfinite(inv) ? 1 / inv : mass;
}

// ---- forces ----

void RigidBody::add_force(Vec3 force, ForceMode mode) {
    if (!body_ || is_kinematic || !physics::finite(force)) return;
    const btVector3 f = to_bt(force);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by the mass again, so it is multiplied in first, with the same lower bound
    // apply_mass uses.
    case ForceMode::Acceleration: body_->applyCentralForce(f * std::max(mass, min_mass)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
}

void RigidBody::add_relative_force(Vec3 force, ForceMode mode) { add_force(transform().rotation() * force, mode); }

void RigidBody::add_force_at_position(Vec3 force, Vec3 world_position, ForceMode mode) {
    if (!body_ || is_kinematic || !physics::finite(force) || !physics::finite(world_position)) return;
    const btVector3 rel = to_bt(world_position) - body_->getCenterOfMassPosition();
    btVector3 f = to_bt(force);
    switch (mode) {
    // Turns the acceleration into a force and goes on as one: 3 m/s² on 2 kg becomes 6 N.
    // VelocityChange becomes an impulse in the same way, and off the centre both also turn the
    // body.
    case ForceMode::Acceleration: f *= std::max(mass, min_mass); [[fallthrough]];
    case ForceMode::Force: body_->applyForce(f, rel); break;
    case ForceMode::VelocityChange: f *= std::max(mass, min_mass); [[fallthrough]];
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    }
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
    if (!body_ || is_kinematic || !physics::finite(torque)) return;
    const btVector3 t = to_bt(torque);
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    // Inverting the inverse tensor gives the world-space inertia, and inertia times angular
    // acceleration is the torque needed.
    case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
}

void RigidBody::add_relative_torque(Vec3 torque, ForceMode mode) { add_torque(transform().rotation() * torque, mode); }

const std::vector<PhysicsWheel*>& RigidBody::wheels() {
    if (!wheels_dirty_) {
        bool stale = false;
        // A Ref that has become empty marks a wheel that is gone, whose plain pointer in wheels_
        // must not be used. This check only notices wheels that drop out; new ones are picked up
        // through wheels_dirty_.
        for (auto& r : wheel_refs_) stale |= !r || !r->is_active_and_enabled();
        if (!stale) return wheels_;
    }
    wheels_dirty_ = false;
    wheels_.clear();
    wheel_refs_.clear();
    for (PhysicsWheel* w : game_object().get_components_in_children<PhysicsWheel>()) {
        // A wheel under a nested body belongs to that nearer body, not to this one.
        if (!w->is_active_and_enabled() || w->game_object().get_component_in_parent<RigidBody>() != this) continue;
        wheels_.push_back(w);
        wheel_refs_.emplace_back(w);
    }
    return wheels_;
}

}  // namespace dl

DL_COMPONENT_AS(dl::RigidBody, RigidBody) {
    using dl::RigidBody;
    using dl::short_number;
    // A body of no mass (or next to none) makes the solver's steps explode within a second.
    t.property<float>("mass", [](const RigidBody& b) { return b.mass; }, [](RigidBody& b, float m) {
        // Also refuses a mass that is not a number. The setter only writes the field; apply_mass
        // hands it to Bullet before the next step.
        if (!(m >= RigidBody::min_mass))
            throw dl::ValueError("a mass must be at least " + short_number(RigidBody::min_mass) + " kg, got " +
                                 short_number(m));
        b.mass = m;
    });
    DL_REGISTER_FIELDS(DL_RIGID_BODY_FIELDS);
    // These three go through the setters because a live body keeps its state in Bullet, where a
    // plain field write would not reach it.
    t.property<dl::Vec3>("velocity", [](const RigidBody& b) { return b.velocity(); },
                         [](RigidBody& b, dl::Vec3 v) { b.set_velocity(v); });
    t.property<dl::Vec3>("angular_velocity", [](const RigidBody& b) { return b.angular_velocity(); },
                         [](RigidBody& b, dl::Vec3 v) { b.set_angular_velocity(v); });
    t.property<dl::Vec3>("center_of_mass", [](const RigidBody& b) { return b.center_of_mass(); },
                         [](RigidBody& b, dl::Vec3 v) { b.set_center_of_mass(v); });
}
