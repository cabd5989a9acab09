#pragma once
// A static triangle-mesh collider (ground, roads, buildings). Bodies cannot carry one: a
// triangle mesh has no inside, so it only serves as scenery.
#include <vector>

#include <LinearMath/btScalar.h>

#include "content/MeshRef.h"
#include "physics/Collider.h"

class btTriangleIndexVertexArray;

namespace dl {

class MeshCollider final : public Collider {
public:
    MeshRef mesh;

    MeshCollider();
    ~MeshCollider() override;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(Vec3 world_scale) override;
    bool static_only() const override { return true; }

private:
    // Bullet reads the triangles from these for as long as the shape lives: the mesh's own,
    // and, when it has long thin triangles, the same surface cut finer for ray casts.
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::vector<btScalar> cut_vertices_;
    std::vector<int> cut_indices_;
    std::unique_ptr<btTriangleIndexVertexArray> cut_arrays_;
};

}  // namespace dl
