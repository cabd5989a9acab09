/*
 * Declares the three simple collider kinds, each a set of plain fields that shape_key, make_shape
 * and shape_center read afresh on each call.
 */
#pragma once
// Box, sphere and capsule colliders.
#include "physics/Collider.h"

namespace dl {

class BoxCollider final : public Collider {
public:
    Vec3 center;
    // Full edge lengths before scaling, not half extents.
    Vec3 size{1, 1, 1};

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(Vec3 world_scale) override;
    Vec3 shape_center() const override { return center; }
};

class SphereCollider final : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(Vec3 world_scale) override;
    Vec3 shape_center() const override { return center; }
};

class CapsuleCollider final : public Collider {
public:
    // The order matters: shape_key stores the number, and the registered names x, y, z follow it.
    enum class Direction { X, Y, Z };
    Vec3 center;
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    Direction direction = Direction::Y;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(Vec3 world_scale) override;
    Vec3 shape_center() const override { return center; }
};

}  // namespace dl
