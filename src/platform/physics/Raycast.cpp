/*
 * Casts rays through the Bullet world for the nearest solid hit. raycast is the entry for scenes
 * and wraps cast_ray, which uses Bullet's own world cast. cast_ray_keeping gives its hit and also
 * stores the objects and mesh triangles near the ray in a RayNeighbourhood; cast_ray_within then
 * answers slightly shifted rays from that store without asking the broadphase again. All of them
 * collect through NearestSolidHit and end in take_hit, so filtering and reporting are the same on
 * each path.
 */
#include "physics/Raycast.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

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

    // Runs before any shape is tested, so a trigger or the ignored body cannot hide something
    // behind it. The base class still applies Bullet's collision groups.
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
        // Bullet passes on hits no farther than the closest so far, so the index stored last
        // belongs to the hit that is kept. It is -1 when the shape has no parts.
        child_index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }

    const RigidBody* ignore_;
    int child_index = -1;
};

// The nearest hit a result callback holds, as the layer reports it.
bool take_hit(const NearestSolidHit& result, float max_distance, RawRayHit& hit) {
    if (!result.hasHit()) return false;
    hit.point = to_dl(result.m_hitPointWorld);
    hit.normal = to_dl(result.m_hitNormalWorld).normalized();
    // The fraction runs along the whole ray: 0.25 of a ray 8 long is a distance of 2. This needs
    // the unit direction the callers pass.
    hit.distance = result.m_closestHitFraction * max_distance;
    const auto* link = static_cast<const PhysicsLink*>(result.m_collisionObject->getUserPointer());
    hit.body = link ? link->body : nullptr;
    hit.collider = link ? link->collider : nullptr;
    // A compound's child is told by its index.
    if (link && !link->collider && link->body) hit.collider = link->body->child_collider(result.child_index);
    return true;
}

// The objects whose bounds, grown by the slack, the ray crosses, in the broadphase's order.
struct GatherProxies final : btBroadphaseRayCallback {
    GatherProxies(const btVector3& from, const btVector3& to, NearestSolidHit& f, std::vector<RayNeighbourhood::Candidate>& out)
        : filter(f), found(out) {
        // As the world's own ray cast sets these up.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With a unit direction this is the ray's length, the limit up to which the broadphase
        // looks.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            found.push_back({static_cast<const btCollisionObject*>(proxy->m_clientObject)});
        // Returning true keeps the search going. Objects behind the nearest hit must be kept as
        // well, since a shifted ray may miss the one in front.
        return true;
    }
    NearestSolidHit& filter;
    std::vector<RayNeighbourhood::Candidate>& found;
};

// A mesh's triangles met by the ray, reported as the world's own cast reports them.
struct MeshRayHits final : btTriangleRaycastCallback {
    MeshRayHits(const btVector3& from, const btVector3& to, NearestSolidHit& r, const btCollisionObject* o)
        : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o) {}
    btScalar reportHit(const btVector3& normal_local, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = index;
        // The triangle's normal is in the mesh's own axes; it is turned here, and the true passed
        // below says that it is already in world space.
        const btVector3 normal = object->getWorldTransform().getBasis() * normal_local;
        btCollisionWorld::LocalRayResult r(object, &shape, normal, fraction);
        // The returned closest fraction becomes the callback's new limit, so farther triangles are
        // then skipped.
        return result.addSingleResult(r, true);
    }
    NearestSolidHit& result;
    const btCollisionObject* object;
};

// Keeps each triangle near the ray and casts the ray itself against it on the way.
struct GatherTriangles final : btTriangleCallback {
    GatherTriangles(std::vector<RayNeighbourhood::Triangle>& out, MeshRayHits& h) : found(out), hits(h) {}
    void processTriangle(btVector3* t, int part, int index) override {
        // Corners are stored in the mesh's own space, so a later cast has to bring its ray there
        // in the same way.
        found.push_back({{to_dl(t[0]), to_dl(t[1]), to_dl(t[2])}, part, index});
        hits.processTriangle(t, part, index);
    }
    std::vector<RayNeighbourhood::Triangle>& found;
    MeshRayHits& hits;
};

// Also guards the downcast to btBvhTriangleMeshShape in cast_ray_keeping; other shapes must not
// get that far.
bool is_scenery_mesh(const btCollisionObject* object) {
    return object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Each candidate in turn, as the world's cast meets them: meshes through their kept triangles.
void cast_among(const RayNeighbourhood& near, const btVector3& from, const btVector3& to, NearestSolidHit& result) {
    const btTransform ray_from(btMatrix3x3::getIdentity(), from), ray_to(btMatrix3x3::getIdentity(), to);
    btVector3 corners[3];
    for (const RayNeighbourhood::Candidate& c : near.candidates) {
        const btTransform& pose = c.object->getWorldTransform();
        // A negative count marks a candidate without a triangle list, which is cast against its
        // whole shape. A count of 0 is a mesh with no triangle near the ray and costs nothing
        // here.
        if (c.count < 0) {
            btCollisionWorld::rayTestSingle(ray_from, ray_to, const_cast<btCollisionObject*>(c.object), c.object->getCollisionShape(),
                                            pose, result);
            continue;
        }
        const btTransform to_local = pose.inverse();
        MeshRayHits hits(to_local * from, to_local * to, result, c.object);
        // Starts from the best hit of the earlier candidates, so a triangle farther away than that
        // is not reported.
        hits.m_hitFraction = result.m_closestHitFraction;
        for (int i = c.first; i < c.first + c.count; ++i) {
            const RayNeighbourhood::Triangle& t = near.triangles[static_cast<std::size_t>(i)];
            for (int k = 0; k < 3; ++k) corners[k] = to_bt(t.corner[k]);
            hits.processTriangle(corners, t.part, t.index);
        }
    }
}

bool usable(Vec3 origin, Vec3 unit_dir, float max_distance) {
    // The comparison is also false for a NaN distance.
    return max_distance > 0 && physics::finite(origin) && physics::finite(unit_dir);
}

}  // namespace

// Both ends may shift by up to slack on each axis. Any point between them then shifts no more than
// that, so the whole new ray stays within the region that was gathered. With slack 0.1, an end
// moved by (0.08, -0.09, 0.05) is covered although it moved about 0.13 in all.
bool RayNeighbourhood::covers(Vec3 a, Vec3 b) const {
    auto near_to = [this](Vec3 p, Vec3 q) {
        return std::fabs(p.x - q.x) <= slack && std::fabs(p.y - q.y) <= slack && std::fabs(p.z - q.z) <= slack;
    };
    return valid && near_to(a, from) && near_to(b, to);
}

// Returns false and leaves hit as it was when nothing is met or the input is unusable.
bool cast_ray(const PhysicsWorld& world, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit,
              const RigidBody* ignore) {
    if (!usable(origin, unit_dir, max_distance)) return false;
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + unit_dir * max_distance);
    NearestSolidHit result(from, to, ignore);
    world.bullet().rayTest(from, to, result);
    return take_hit(result, max_distance, hit);
}

bool cast_ray_keeping(const PhysicsWorld& world, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit,
                      const RigidBody* ignore, float slack, RayNeighbourhood& near) {
    // Cleared first, so a call that gives up on bad input does not leave an older neighbourhood
    // marked valid.
    near.valid = false;
    near.candidates.clear();
    near.triangles.clear();
    // Written as a negation so that a NaN slack is refused too.
    if (!usable(origin, unit_dir, max_distance) || !(slack >= 0)) return false;
    const Vec3 end = origin + unit_dir * max_distance;
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(end);
    NearestSolidHit result(from, to, ignore);
    const btVector3 grow(slack, slack, slack);
    GatherProxies proxies(from, to, result, near.candidates);
    // The bounds of each object are grown by slack on every side, so objects that the ray itself
    // misses but a covered ray could meet are kept as well.
    world.bullet().getBroadphase()->rayTest(from, to, proxies, -grow, grow);
    // A mesh may be turned: its own axes take a box that holds the slack box however it lies.
    const btVector3 grow_local = grow * btScalar(1.7321);
    const btTransform ray_from(btMatrix3x3::getIdentity(), from), ray_to(btMatrix3x3::getIdentity(), to);
    // The ray itself meets the candidates in the order the world's own cast would.
    for (RayNeighbourhood::Candidate& c : near.candidates) {
        const btTransform& pose = c.object->getWorldTransform();
        if (!is_scenery_mesh(c.object)) {
            btCollisionWorld::rayTestSingle(ray_from, ray_to, const_cast<btCollisionObject*>(c.object), c.object->getCollisionShape(),
                                            pose, result);
            continue;
        }
        const btTransform to_local = pose.inverse();
        const btVector3 from_local = to_local * from, to_local_end = to_local * to;
        MeshRayHits hits(from_local, to_local_end, result, c.object);
        hits.m_hitFraction = result.m_closestHitFraction;
        GatherTriangles triangles(near.triangles, hits);
        // All meshes share one triangle list, and each candidate owns the run from first for count
        // entries. An index is stored because the list may be reallocated while it grows.
        c.first = static_cast<int>(near.triangles.size());
        static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(c.object->getCollisionShape()))
            ->performConvexcast(&triangles, from_local, to_local_end, -grow_local, grow_local);
        c.count = static_cast<int>(near.triangles.size()) - c.first;
    }
    near.from = origin;
    near.to = end;
    near.slack = slack;
    near.ignore = ignore;
    // Set even when the ray hits nothing: an empty result is still a neighbourhood that later rays
    // can use.
    near.valid = true;
    return take_hit(result, max_distance, hit);
}

// Does not check that the ray fits. The caller must first ask covers() and make sure that nothing
// nearby has moved or left the world, because the candidates are plain pointers to Bullet objects.
// The ignored body is the one given when the neighbourhood was gathered.
bool cast_ray_within(const RayNeighbourhood& near, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit) {
    if (!usable(origin, unit_dir, max_distance)) return false;
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + unit_dir * max_distance);
    NearestSolidHit result(from, to, near.ignore);
    cast_among(near, from, to, result);
    return take_hit(result, max_distance, hit);
}

bool raycast(const Scene& scene, Vec3 origin, Vec3 dir, float max_distance, RaycastHit& hit, const RigidBody* ignore) {
    const PhysicsWorld* world = scene.find_extension<PhysicsWorld>();
    const Vec3 unit = dir.normalized();
    // A scene without a physics world has nothing to hit, and none is made for the query. A zero
    // direction is refused as well.
    if (!world || unit.sqr_length() == 0) return false;
    RawRayHit raw;
    // The unit vector is used, so max_distance is a true length: dir (0, 0, 5) with a limit of 10
    // reaches 10 units, not 50.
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
