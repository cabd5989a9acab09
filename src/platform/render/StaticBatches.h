#pragma once
// Static renderers merged into one mesh per material and per cell of the ground grid, so a city
// of fixed props costs a few draws while culling still drops the cells out of view.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/Mesh.h"
#include "render/Matrix.h"

namespace dl {

class Scene;
class MeshRenderer;

struct StaticChunk {
    std::shared_ptr<const Mesh> mesh;  // in world space, the material colour baked in
    Aabb bounds;
    Color emissive;
    bool cast_shadows = true;
    int source_count = 0;  // renderers merged into it
};

class StaticBatches {
public:
    static constexpr float kCellSize = 64;

    // Merges the scene's enabled, opaque, static renderers.
    void build(const Scene& scene);
    void clear() { chunks_.clear(); }
    const std::vector<StaticChunk>& chunks() const { return chunks_; }
    // Whether build() took this renderer (transparent ones are drawn one by one instead).
    static bool mergeable(const MeshRenderer& r);

private:
    std::vector<StaticChunk> chunks_;
};

}  // namespace dl
