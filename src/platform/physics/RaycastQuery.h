#pragma once
// The ray cast the physics layer uses internally: raw results, no handles.
#include <vector>

#include "math/Math.h"

class btCollisionObject;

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

// What lay near a ray's path when it was cast: every object whose bounds come within `slack` of
// it, in the order the world's own cast visits them, and of scenery meshes the triangles that
// do. A second ray whose two ends lie within `slack` of the first one's can meet nothing else,
// so while nothing in the world moved it is answered from these alone, with the same result as
// a cast through the whole world.
struct RayNeighbourhood {
    struct Candidate {
        const btCollisionObject* object = nullptr;
        int first = 0;    // its triangles in `triangles`, for a scenery mesh
        int count = -1;   // -1: not a mesh; the shape itself is cast against
    };
    struct Triangle {
        Vec3 corner[3];   // in the mesh's own space
        int part = 0;
        int index = 0;
    };
    std::vector<Candidate> candidates;
    std::vector<Triangle> triangles;
    Vec3 from, to;
    float slack = 0;
    const RigidBody* ignore = nullptr;
    bool valid = false;

    // Both ends of the ray from `a` to `b` within the slack of the ray it was gathered for.
    bool covers(Vec3 a, Vec3 b) const;
};

// cast_ray, keeping the neighbourhood of the ray in `near` (its buffers are reused).
bool cast_ray_keeping(const PhysicsWorld& world, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit,
                      const RigidBody* ignore, float slack, RayNeighbourhood& near);
// A ray that `near` covers, answered from it. Only while nothing in the world moved, was placed
// or was taken out since `near` was gathered.
bool cast_ray_within(const RayNeighbourhood& near, Vec3 origin, Vec3 unit_dir, float max_distance, RawRayHit& hit);

}  // namespace dl
