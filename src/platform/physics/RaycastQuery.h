#pragma once
// The ray cast the physics layer uses internally: raw results, no handles.
#include "math/Math.h"

namespace dl {

class PhysicsWorld;
class Collider;
class RigidBody;

struct RawRayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
};

bool cast_ray(const PhysicsWorld& world, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit,
              const RigidBody* ignore);

}  // namespace dl
