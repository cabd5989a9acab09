#pragma once
// Ray casts against the colliders of a scene. Triggers are not hit.
#include "core/Ref.h"
#include "math/Math.h"

namespace dl {

class Scene;
class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;   // the body the collider belongs to, if any
};

// The nearest hit along dir (need not be unit length) within max_distance, passing through
// the colliders of `ignore`.
bool raycast(const Scene& scene, Vec3 origin, Vec3 dir, float max_distance, RaycastHit& hit,
             const RigidBody* ignore = nullptr);
bool raycast(const Scene& scene, Vec3 origin, Vec3 dir, float max_distance = 1e6f);

}  // namespace dl
