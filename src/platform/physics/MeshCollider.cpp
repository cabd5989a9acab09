#include "physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "core/Log.h"
#include "core/Registry.h"
#include "physics/LooseTriangles.h"

namespace dl {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
    // The shapes read the arrays below; they must go first.
    release();
    prepared_.reset();
}

Collider::ShapeKey MeshCollider::shape_key() const {
    ShapeKey key;
    key.source = mesh.get();
    return key;
}

namespace {

// Rays walk a tree of the cut triangles (few meet each ray); contacts with bodies see the
// mesh's own triangles, so a body sliding over the scenery meets exactly the edges it was made
// with and no new inner ones.
class RayCutMeshShape final : public btBvhTriangleMeshShape {
public:
    RayCutMeshShape(btStridingMeshInterface* cut, btStridingMeshInterface* original)
        : btBvhTriangleMeshShape(cut, true), contacts_(original, true) {}
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min, const btVector3& aabb_max) const override {
        contacts_.processAllTriangles(callback, aabb_min, aabb_max);
    }

private:
    btBvhTriangleMeshShape contacts_;
};

std::unique_ptr<btTriangleIndexVertexArray> triangle_arrays(std::vector<int>& indices, std::vector<btScalar>& xyz) {
    return std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                        static_cast<int>(3 * sizeof(int)), static_cast<int>(xyz.size() / 3),
                                                        xyz.data(), static_cast<int>(3 * sizeof(btScalar)));
}

}  // namespace

std::function<void()> MeshCollider::preparation() {
    const Mesh* m = mesh.get();
    if (!m) return {};
    // The scale is read here, on the game thread; the worker only builds.
    const Vec3 scale = transform().lossy_scale();
    return [this, m, scale] {
        prepared_ = build_shape(scale);
        prepared_mesh_ = m;
        prepared_scale_ = scale;
    };
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 world_scale) {
    if (prepared_ && prepared_mesh_ == mesh.get() && prepared_scale_ == world_scale) return std::move(prepared_);
    prepared_.reset();
    return build_shape(world_scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::build_shape(Vec3 world_scale) {
    arrays_.reset();
    cut_arrays_.reset();
    vertices_.clear();
    indices_.clear();
    cut_vertices_.clear();
    cut_indices_.clear();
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
    arrays_ = triangle_arrays(indices_, vertices_);
    // Cut in world size, so the limits are in metres whatever the object's scale.
    static_assert(sizeof(btScalar) == sizeof(float), "the triangle cutter works on float vertices");
    cut_vertices_ = vertices_;
    cut_indices_ = indices_;
    if (split_loose_triangles(cut_vertices_, cut_indices_) == 0) {
        cut_vertices_.clear();
        cut_indices_.clear();
        return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
    }
    cut_arrays_ = triangle_arrays(cut_indices_, cut_vertices_);
    return std::make_unique<RayCutMeshShape>(cut_arrays_.get(), arrays_.get());
}

}  // namespace dl

DL_COMPONENT_AS(dl::MeshCollider, MeshCollider) {
    t.inherit<dl::Collider>();
    t.field("mesh", &dl::MeshCollider::mesh);
}
