#pragma once
// A static triangle-mesh collider (ground, roads, buildings). Bodies cannot carry one: a
// triangle mesh has no inside, so it only serves as scenery.
#include <functional>
#include <memory>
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
    // Builds the search tree on a worker while the scene loads; attaching then takes it.
    std::function<void()> preparation() override;

private:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 world_scale);

    // A shape built ahead, for this mesh at this scale.
    std::unique_ptr<btCollisionShape> prepared_;
    const Mesh* prepared_mesh_ = nullptr;
    Vec3 prepared_scale_;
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
