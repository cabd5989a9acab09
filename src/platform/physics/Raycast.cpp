#include "physics/Raycast.h"

#include <btBulletDynamicsCommon.h>

#include "core/Scene.h"
#include "physics/BulletMath.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RaycastQuery.h"
#include "physics/RigidBody.h"

namespace dl {

using physics::to_bt;
using physics::to_dl;

namespace {

// Nearest hit that is neither a trigger nor part of the ignored body.
struct NearestSolidHit final : btCollisionWorld::ClosestRayResultCallback {
    NearestSolidHit(const btVector3& from, const btVector3& to, const RigidBody* ignore)
        : ClosestRayResultCallback(from, to), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse()) return false;
        if (ignore_) {
            const auto* link = static_cast<const PhysicsLink*>(object->getUserPointer());
            if (link && link->body == ignore_) return false;
        }
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        child_index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }

    const RigidBody* ignore_;
    int child_index = -1;
};

}  // namespace

bool cast_ray(const PhysicsWorld& world, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit,
              const RigidBody* ignore) {
    if (!(max_distance > 0) || !physics::finite(origin) || !physics::finite(unit_dir)) return false;
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + unit_dir * max_distance);
    NearestSolidHit result(from, to, ignore);
    world.bullet().rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit.point = to_dl(result.m_hitPointWorld);
    hit.normal = to_dl(result.m_hitNormalWorld).normalized();
    hit.distance = result.m_closestHitFraction * max_distance;
    const auto* link = static_cast<const PhysicsLink*>(result.m_collisionObject->getUserPointer());
    hit.body = link ? link->body : nullptr;
    hit.collider = link ? link->collider : nullptr;
    // A compound's child is told by its index.
    if (link && !link->collider && link->body) hit.collider = link->body->child_collider(result.child_index);
    return true;
}

bool raycast(const Scene& scene, Vec3 origin, Vec3 dir, float max_distance, RaycastHit& hit, const RigidBody* ignore) {
    const PhysicsWorld* world = scene.find_extension<PhysicsWorld>();
    const Vec3 unit = dir.normalized();
    if (!world || unit.sqr_length() == 0) return false;
    RawRayHit raw;
    if (!cast_ray(*world, origin, unit, max_distance, raw, ignore)) return false;
    hit.point = raw.point;
    hit.normal = raw.normal;
    hit.distance = raw.distance;
    hit.collider = Ref<Collider>(raw.collider);
    hit.rigidbody = Ref<RigidBody>(raw.body);
    return true;
}

bool raycast(const Scene& scene, Vec3 origin, Vec3 dir, float max_distance) {
    RaycastHit hit;
    return raycast(scene, origin, dir, max_distance, hit);
}

}  // namespace dl
