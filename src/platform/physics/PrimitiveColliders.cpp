/*
 * Turns the fields of box, sphere and capsule colliders into Bullet shapes and registers those
 * fields by name. Each make_shape applies the world scale to the dimensions itself and passes them
 * through thick(), so negative, zero or non-finite sizes still give a shape. The centre is not
 * built into the shape; it is handed out by shape_center.
 */
#include "physics/PrimitiveColliders.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "core/Registry.h"
#include "physics/BulletMath.h"

namespace dl {

namespace {
Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float largest(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
// Bullet needs a little thickness; degenerate sizes become this thin instead of invalid.
constexpr float kThinnest = 1e-3f;
// Gives 0.5 for -0.5, and 0.001 for zero, NaN or infinity.
float thick(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kThinnest) : kThinnest; }
}  // namespace

// Holds each field that make_shape and shape_center read. A new field that alters the shape must
// be added, or a change to it would not show in the key.
Collider::ShapeKey BoxCollider::shape_key() const { return {{size.x, size.y, size.z, center.x, center.y, center.z}}; }

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(Vec3 world_scale) {
    // Bullet takes half extents: size (2, 1, 4) at scale (1, -2, 0.5) gives (1, 1, 1).
    const Vec3 half = scale(abs(size), abs(world_scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(btVector3(thick(half.x), thick(half.y), thick(half.z)));
    // Keep the margin inside small boxes so they are not rounded away.
    box->setMargin(std::min(0.04f, 0.5f * std::min({thick(half.x), thick(half.y), thick(half.z)})));
    return box;
}

Collider::ShapeKey SphereCollider::shape_key() const { return {{radius, center.x, center.y, center.z}}; }

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(Vec3 world_scale) {
    // A Bullet sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(thick(radius * largest(world_scale)));
}

Collider::ShapeKey CapsuleCollider::shape_key() const {
    return {{radius, height, static_cast<float>(direction), center.x, center.y, center.z}};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(Vec3 world_scale) {
    const Vec3 s = abs(world_scale);
    // The scale along the axis stretches the height, and the larger of the other two scales the
    // radius. Radius 0.5 and height 2 on Y at scale (1, 2, 3) give r = 1.5 and a straight part of
    // 4 - 3 = 1. A height below two radii leaves no straight part, so a sphere remains.
    float along = s.y, across = std::max(s.x, s.z);
    if (direction == Direction::X) along = s.x, across = std::max(s.y, s.z);
    if (direction == Direction::Z) along = s.z, across = std::max(s.x, s.y);
    const float r = thick(radius * across);
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(0.0f, height * along - 2 * r);
    switch (direction) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    case Direction::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace dl

DL_COMPONENT_AS(dl::Collider, Collider) {
    t.field("is_trigger", &dl::Collider::is_trigger);
    t.field("tyre_grip", &dl::Collider::tyre_grip);
}

DL_COMPONENT_AS(dl::BoxCollider, BoxCollider) {
    t.inherit<dl::Collider>();
    t.field("center", &dl::BoxCollider::center);
    t.field("size", &dl::BoxCollider::size);
}

DL_COMPONENT_AS(dl::SphereCollider, SphereCollider) {
    t.inherit<dl::Collider>();
    t.field("center", &dl::SphereCollider::center);
    t.field("radius", &dl::SphereCollider::radius);
}

DL_COMPONENT_AS(dl::CapsuleCollider, CapsuleCollider) {
    t.inherit<dl::Collider>();
    t.field("center", &dl::CapsuleCollider::center);
    t.field("radius", &dl::CapsuleCollider::radius);
    t.field("height", &dl::CapsuleCollider::height);
    // The names stand in the order of the Direction enum and must change together with it.
    t.field("direction", &dl::CapsuleCollider::direction, {"x", "y", "z"});
}
