/*
 * Owns a scene's Bullet world and keeps it in line with the components between steps. Bodies and
 * colliders register through the add and remove methods, and their pointers are held without
 * ownership. Changes reach the next step by two routes, shape_watch_ for shape fields and the
 * scene's list of moved transforms, both drained by sync_colliders at the start of step(). Edits
 * are also logged as boxes in order, so that untouched_since can tell whether an earlier ray
 * result still holds; step() empties that log once Bullet has integrated.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "core/GameObject.h"
#include "physics/BulletMath.h"
#include "physics/Collider.h"
#include "physics/PhysicsWheel.h"
#include "physics/RigidBody.h"
#include "physics/SprungMass.h"

namespace dl {

using physics::to_bt;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these four parts, so they are built first. The header
    // declares world_ after them, which makes it the first of the five to be destroyed.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(to_bt(kGravity));
    // Only moving objects get new bounds each step; a map's scenery would otherwise cost its
    // whole object count every step.
    world_->setForceUpdateAllAabbs(false);
}

// Both loops walk copies, because remove_body and remove_object erase from the originals and a
// call back into them would upset the iteration.
PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; any still here only lose their world.
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) b->destroy_body();
    for (Collider* c : std::vector<Collider*>(objects_)) c->detach();
}

PhysicsWorld& physics_world(GameObject& object) { return object.scene().extension<PhysicsWorld>(); }

void PhysicsWorld::note_edit() {
    constexpr float big = std::numeric_limits<float>::max();
    note_edit({-big, -big, -big}, {big, big, big});
}

void PhysicsWorld::note_edit(Vec3 lo, Vec3 hi) {
    ++edits_;
    // Many edits in one step (a scene being built) are told apart no longer: one box for all.
    constexpr std::size_t kMostBoxes = 256;
    // Boxes 0 to 254 stay exact, while box 255 grows to hold the 256th edit and each later one.
    // The growth can make untouched_since answer false needlessly, but not true wrongly.
    if (step_edits_.size() >= kMostBoxes) {
        EditBox& all = step_edits_.back();
        all.lo = {std::min(all.lo.x, lo.x), std::min(all.lo.y, lo.y), std::min(all.lo.z, lo.z)};
        all.hi = {std::max(all.hi.x, hi.x), std::max(all.hi.y, hi.y), std::max(all.hi.z, hi.z)};
        step_edits_.resize(kMostBoxes);
        return;
    }
    step_edits_.push_back({lo, hi});
}

bool PhysicsWorld::untouched_since(std::uint64_t edit, Vec3 lo, Vec3 hi) const {
    if (edit == edits_) return true;
    // The boxes of a count read before the last step are gone, so such a count is answered as
    // touched.
    if (edit < edits_at_step_ || edit > edits_) return false;
    // Box k belongs to the edit that raised the count to edits_at_step_ + k + 1. With
    // edits_at_step_ at 100 and edit at 103, boxes 0 to 2 were already known to the caller and the
    // check starts at box 3.
    const std::size_t first = static_cast<std::size_t>(edit - edits_at_step_);
    // Once boxes were merged, the last one stands for every edit after it.
    for (std::size_t k = std::min(first, step_edits_.empty() ? 0 : step_edits_.size() - 1); k < step_edits_.size(); ++k) {
        const EditBox& e = step_edits_[k];
        if (e.lo.x <= hi.x && lo.x <= e.hi.x && e.lo.y <= hi.y && lo.y <= e.hi.y && e.lo.z <= hi.z && lo.z <= e.hi.z) return false;
    }
    return true;
}

void PhysicsWorld::add_body(RigidBody& body) {
    note_edit();
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::remove_body(RigidBody& body) {
    note_edit();
    std::erase(bodies_, &body);
}

void PhysicsWorld::add_object(Collider& collider) {
    note_edit();
    if (std::find(objects_.begin(), objects_.end(), &collider) == objects_.end()) objects_.push_back(&collider);
    // Code often sets a collider's fields right after adding it.
    watch_shape(collider);
}

void PhysicsWorld::remove_object(Collider& collider) {
    note_edit();
    std::erase(objects_, &collider);
    // The watch list must drop the pointer too, or the next sync_colliders would still read this
    // collider.
    std::erase(shape_watch_, &collider);
}

void PhysicsWorld::watch_shape(Collider& collider) {
    if (std::find(shape_watch_.begin(), shape_watch_.end(), &collider) == shape_watch_.end())
        shape_watch_.push_back(&collider);
}

void PhysicsWorld::sync_colliders() {
    std::vector<Collider*> replace;
    // A field written by name need not pass through watch_shape, so one change of the global count
    // puts every registered collider up for checking.
    if (const std::uint64_t writes = field_write_count(); writes != seen_field_writes_) {
        seen_field_writes_ = writes;
        shape_watch_ = objects_;
    }
    for (Collider* c : shape_watch_)
        if (c->placed_as_trigger_ != c->is_trigger || c->shape_stale()) replace.push_back(c);
    shape_watch_.clear();
    scene_->take_moved(moved_);
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    for (Transform* t : moved_)
        for (const auto& owned : t->game_object().components())
            if (auto* c = owned->as<Collider>(); c && c->world_ == this && !c->sync_pose()) replace.push_back(c);
    // A collider can land here twice, once for a stale shape and once for a pose that could not be
    // synced; it is attached once.
    std::sort(replace.begin(), replace.end());
    replace.erase(std::unique(replace.begin(), replace.end()), replace.end());
    for (Collider* c : replace) c->attach();
}

void PhysicsWorld::forget_pairs(const btCollisionObject* object) {
    // Erasing keeps the remaining pairs in order, which the binary search in report_contacts
    // depends on.
    std::erase_if(touching_, [object](const Pair& p) { return p.first == object || p.second == object; });
}

void PhysicsWorld::step(float dt) {
    dt_ = dt;
    sync_colliders();
    for (RigidBody* b : bodies_) b->before_step(dt);
    // The wheels push their bodies before Bullet integrates them.
    for (RigidBody* b : bodies_) {
        if (b->is_kinematic) continue;
        const auto& wheels = b->wheels();
        if (wheels.empty()) continue;
        split_sprung_mass(*b, wheels);
        for (PhysicsWheel* w : wheels) w->physics_step(*b, dt);
    }
    for (RigidBody* b : bodies_) b->apply_drag(dt);
    // Zero sub-steps makes Bullet advance by exactly dt in one go, with no time carried over to
    // the next call.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    // The log restarts before after_step and the contact handlers run, so edits they make are
    // numbered from the new base.
    step_edits_.clear();
    edits_at_step_ = edits_;
    for (RigidBody* b : bodies_) b->after_step();
    report_contacts();
}

}  // namespace dl
