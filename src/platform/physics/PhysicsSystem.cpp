/*
 * Steps the physics world of the current scene and moves surviving objects' physics from one
 * scene's world to the next. scene_unloading() takes live bodies and colliders out of the old
 * world and remembers them in moving_; scene_activated() uses that list to place them again, so
 * the two calls must come in that order.
 */
#include "physics/PhysicsSystem.h"

#include "core/GameObject.h"
#include "core/Modules.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace dl {

void PhysicsSystem::fixed_step(float dt) {
    Engine* e = Engine::current();
    if (!e) return;
    if (PhysicsWorld* world = e->scene().find_extension<PhysicsWorld>()) world->step(dt);
}

void PhysicsSystem::scene_unloading(Scene& old_scene) {
    moving_.clear();
    // Objects kept across the load leave the old world now; they join the new one on activation.
    for (auto& o : old_scene.objects()) {
        // The root object decides for its whole hierarchy whether it is kept.
        if (!o->transform().root().game_object().kept_across_loads() || o->destroying()) continue;
        for (auto& c : o->components()) {
            if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->live()) {
                b->destroy_body();
                moving_.emplace_back(b);
            }
        }
    }
    for (auto& o : old_scene.objects()) {
        if (!o->transform().root().game_object().kept_across_loads() || o->destroying()) continue;
        for (auto& c : o->components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->live()) {
                col->detach();
                moving_.emplace_back(col);
            }
        }
    }
}

void PhysicsSystem::scene_activated(Scene&) {
    // Taking the list into a local leaves moving_ empty for the next load.
    auto moving = std::move(moving_);
    moving_.clear();
    for (auto& r : moving)
        if (auto* b = dynamic_cast<RigidBody*>(r.get()); b && b->is_active_and_enabled()) b->create_body();
    // Runs after all bodies are created: a collider that has a body or its own object by now is
    // already placed and must not be attached again.
    for (auto& r : moving)
        if (auto* c = dynamic_cast<Collider*>(r.get()); c && c->live() && !c->attached_rigidbody() && !c->object_) c->attach();
}

}  // namespace dl

DL_SYSTEM_FACTORY(physics) { return std::make_unique<dl::PhysicsSystem>(); }
