#include "physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "core/Log.h"
#include "core/Registry.h"

namespace dl {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
    // The shape reads the arrays below; it must go first.
    release();
}

Collider::ShapeKey MeshCollider::shape_key() const {
    ShapeKey key;
    key.source = mesh.get();
    return key;
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 world_scale) {
    arrays_.reset();
    vertices_.clear();
    indices_.clear();
    const Mesh* m = mesh.get();
    if (!m || m->indices.size() < 3) return nullptr;
    vertices_.reserve(m->vertices.size() * 3);
    for (const Vertex& v : m->vertices) {
        vertices_.push_back(v.position.x * world_scale.x);
        vertices_.push_back(v.position.y * world_scale.y);
        vertices_.push_back(v.position.z * world_scale.z);
    }
    const std::size_t whole = m->indices.size() / 3 * 3;
    indices_.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i) {
        if (m->indices[i] >= m->vertices.size()) {
            log_once(describe() + "#mesh-index", describe() + ": the mesh has a vertex index " + std::to_string(m->indices[i]) +
                                                    " past its " + std::to_string(m->vertices.size()) + " vertices; it does not collide");
            vertices_.clear();
            indices_.clear();
            return nullptr;
        }
        indices_.push_back(static_cast<int>(m->indices[i]));
    }
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices_.size() / 3), indices_.data(),
                                                           static_cast<int>(3 * sizeof(int)),
                                                           static_cast<int>(m->vertices.size()), vertices_.data(),
                                                           static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

}  // namespace dl

DL_COMPONENT_AS(dl::MeshCollider, MeshCollider) {
    t.inherit<dl::Collider>();
    t.field("mesh", &dl::MeshCollider::mesh);
}
