#pragma once
// A mesh bent by bones: each vertex follows up to four bones by weight, and a palette of one
// matrix per bone (bone's world pose times the inverse of its pose when the mesh was bound) moves
// it. The renderer does the skinning in its vertex shader; whoever owns the bones fills the
// palette every frame before drawing.
#include <memory>
#include <vector>

#include "core/Component.h"
#include "render/Material.h"
#include "render/Matrix.h"
#include "render/RenderList.h"
#include "render/SkinnedMesh.h"

namespace dl {

class SkinnedSurface : public Component {
public:
    SkinnedSurface();
    ~SkinnedSurface() override;

    const std::shared_ptr<const SkinnedMesh>& skin() const { return skin_; }
    // Renderer-ready copy of the mesh part, shared so the GPU keeps one buffer per skin.
    const std::shared_ptr<const Mesh>& skin_geometry() const { return geometry_; }
    const std::vector<Mat4>& palette() const { return palette_; }
    // The box around the skinned vertices as last posed, in world space.
    const Aabb& world_bounds() const { return bounds_; }

    const Material& material() const { return *material_; }
    const std::shared_ptr<Material>& shared_material() const { return material_; }
    // The surface shows this material itself (not a copy): who holds it may change it for all.
    void set_material(std::shared_ptr<Material> m);

    void on_enable() override;
    void on_disable() override;

protected:
    void set_skin(std::shared_ptr<const SkinnedMesh> skin);
    std::vector<Mat4>& palette_to_fill() { return palette_; }
    void set_world_bounds(const Aabb& box) { bounds_ = box; }

private:
    friend class RenderList<SkinnedSurface>;
    std::shared_ptr<const SkinnedMesh> skin_;
    std::shared_ptr<const Mesh> geometry_;
    std::vector<Mat4> palette_;
    Aabb bounds_;
    std::shared_ptr<Material> material_;
    int render_list_index_ = -1;
};

}  // namespace dl
