// New contacts and trigger overlaps after a physics step, reported to both sides.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "core/GameObject.h"
#include "physics/BulletMath.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace dl {

using physics::to_dl;

namespace {

// A pair starts touching within this separation; once tracked it counts as touching for as long
// as Bullet keeps any contact point, so resting contact does not flicker in and out.
constexpr float kTouchSeparation = 0.01f;

// The cast is unchecked: a collision object's user pointer must be null or point to a PhysicsLink.
const PhysicsLink* link_of(const btCollisionObject* o) { return static_cast<const PhysicsLink*>(o->getUserPointer()); }

// A link with its own collider answers directly, and the index is ignored. Otherwise the object is
// a body's, and the index from the contact point picks the child collider. Null means that no
// collider could be told.
Collider* collider_of(const btCollisionObject* o, int child_index) {
    const PhysicsLink* link = link_of(o);
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    return link->body ? link->body->child_collider(child_index) : nullptr;
}

// Where a side's reports go: the body's object for bodies, else the collider's object.
GameObject* event_object(const PhysicsLink* link, Collider* collider) {
    // A link that names a collider reports to that collider's object even when it also names a
    // body.
    if (link && link->body && !link->collider) return &link->body->game_object();
    return collider ? &collider->game_object() : nullptr;
}

template <class F>
void each_receiver(GameObject& go, F&& f) {
    // The list is copied into Refs first, because a handler may add or destroy components. Each
    // one is looked up again just before its call, so one that was destroyed or disabled by an
    // earlier handler is passed over.
    std::vector<Ref<Component>> receivers;
    for (auto& c : go.components()) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->is_active_and_enabled()) f(*c);
}

// Held as Refs because the event waits in a queue while earlier handlers run, and those may
// destroy either collider.
struct TriggerEvent {
    Ref<Collider> trigger, other;
};

struct CollisionEvent {
    Ref<GameObject> receiver;
    Collision collision;
};

// A side without a body counts as standing still.
Vec3 velocity_of(const PhysicsLink* link) {
    return link && link->body ? link->body->pre_step_velocity() : Vec3{};
}

}  // namespace

// Works in two passes: the first reads Bullet's manifolds and queues events for pairs not in
// touching_, the second calls the handlers. No handler runs while the manifolds are being read.
void PhysicsWorld::report_contacts() {
    std::vector<Pair> now;
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool sensor = !a->hasContactResponse() || !b->hasContactResponse();
        // Bullet may give the two objects in either order, so the key puts the lower address first
        // and both orders find the same entry.
        const Pair key = a < b ? Pair{a, b} : Pair{b, a};
        const bool tracked = std::binary_search(touching_.begin(), touching_.end(), key);
        float nearest = m->getContactPoint(0).getDistance();
        for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
        // A new solid pair with a gap of 0.008 starts touching, while a trigger at that gap must
        // wait until the distance is 0 or less. Once tracked, a solid pair that drifts to 0.015
        // still counts.
        const bool touching = tracked ? true : nearest <= (sensor ? 0.0f : kTouchSeparation);
        if (!touching) continue;
        // Recorded before the checks below, so a pair that is skipped there counts as tracked in
        // the next step and is not looked at again while it lasts.
        now.push_back(key);
        if (tracked) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* ca = collider_of(a, first.m_index0);
        Collider* cb = collider_of(b, first.m_index1);
        if (!ca || !cb) continue;
        const PhysicsLink* la = link_of(a);
        const PhysicsLink* lb = link_of(b);
        if (sensor) {
            if (!a->hasContactResponse() && !b->hasContactResponse()) continue;   // two triggers
            // The trigger goes first in the event; the delivery below relies on that order.
            if (!a->hasContactResponse()) triggers.push_back({ca, cb});
            else triggers.push_back({cb, ca});
            continue;
        }
        // One report per side, each seeing the other.
        GameObject* ga = event_object(la, ca);
        GameObject* gb = event_object(lb, cb);
        if (!ga || !gb) continue;
        const Vec3 va = velocity_of(la), vb = velocity_of(lb);
        Collision to_a, to_b;
        to_a.game_object = gb;
        to_a.transform = &gb->transform();
        to_a.collider = cb;
        to_a.rigidbody = lb ? lb->body : nullptr;
        // The other side's velocity as seen from this one: if a falls at (0, -3, 0) onto a b
        // without a body, a is told (0, 3, 0) and b is told (0, -3, 0).
        to_a.relative_velocity = vb - va;
        to_b.game_object = ga;
        to_b.transform = &ga->transform();
        to_b.collider = ca;
        to_b.rigidbody = la ? la->body : nullptr;
        to_b.relative_velocity = va - vb;
        // Colliders are looked up for each point, since different children of a compound may
        // touch. Each side gets its own collider first and a normal pointing toward itself.
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* pa = collider_of(a, p.m_index0);
            Collider* pb = collider_of(b, p.m_index1);
            // Bullet's normal points from b toward a.
            // The point is midway between the two surfaces (they overlap by up to a step's travel).
            const Vec3 normal = to_dl(p.m_normalWorldOnB);
            const Vec3 at = (to_dl(p.getPositionWorldOnA()) + to_dl(p.getPositionWorldOnB())) * 0.5f;
            to_a.contacts.push_back({at, normal, p.getDistance(), pa, pb});
            to_b.contacts.push_back({at, -normal, p.getDistance(), pb, pa});
        }
        collisions.push_back({ga, std::move(to_a)});
        collisions.push_back({gb, std::move(to_b)});
    }
    // Several manifolds can share one pair, so repeats go; the sorting is what next step's binary
    // search needs.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // Stored before any handler runs: if it came later, pairs that a handler had removed through
    // forget_pairs would be put back.
    touching_ = std::move(now);

    // Delivered after the bookkeeping: handlers may add, move or remove anything.
    for (auto& e : triggers) {
        Collider* trigger = e.trigger.get();
        Collider* other = e.other.get();
        if (!trigger || !other) continue;
        // Each side has up to two receivers, the collider's own object and its body's object. When
        // both are the same object the second becomes null, so it is not told twice for that side.
        GameObject* trigger_side[2] = {&trigger->game_object(), trigger->attached_rigidbody() ? &trigger->attached_rigidbody()->game_object() : nullptr};
        GameObject* other_side[2] = {&other->game_object(), other->attached_rigidbody() ? &other->attached_rigidbody()->game_object() : nullptr};
        Ref<GameObject> receivers[4] = {trigger_side[0], trigger_side[1] != trigger_side[0] ? trigger_side[1] : nullptr,
                                        other_side[0], other_side[1] != other_side[0] ? other_side[1] : nullptr};
        for (int k = 0; k < 4; ++k) {
            GameObject* go = receivers[k].get();
            if (!go) continue;
            // Receivers 0 and 1 are on the trigger's side and are handed the other collider; 2 and
            // 3 are handed the trigger.
            const Ref<Collider>& passed = k < 2 ? e.other : e.trigger;
            each_receiver(*go, [&](Component& c) {
                if (Collider* p = passed.get()) c.on_trigger_enter(*p);
            });
        }
    }
    for (auto& e : collisions) {
        if (GameObject* go = e.receiver.get())
            each_receiver(*go, [&](Component& c) { c.on_collision_enter(e.collision); });
    }
}

}  // namespace dl
