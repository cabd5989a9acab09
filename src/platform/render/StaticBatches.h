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

// One renderer's part in the merge, taken on the game thread; merging them needs nothing else.
struct StaticSource {
    Mat4 model;
    Vec3 scale;
    std::shared_ptr<const Mesh> mesh;
    Color color;
    Color emissive;
    bool cast_shadows = true;
};

class StaticBatches {
public:
    static constexpr float kCellSize = 64;

    // Merges the scene's enabled, opaque, static renderers.
    void build(const Scene& scene) { merge(sources(scene)); }
    // Those renderers' parts: of a live scene from the render list, of a scene still being
    // built from its objects (whose renderers are not listed until they wake).
    static std::vector<StaticSource> sources(const Scene& scene);
    static std::vector<StaticSource> staged_sources(const Scene& staged);
    // Pure work on the parts alone, so it may run on a worker thread.
    void merge(const std::vector<StaticSource>& parts);
    void clear() { chunks_.clear(); }
    const std::vector<StaticChunk>& chunks() const { return chunks_; }
    // Whether build() took this renderer (transparent ones are drawn one by one instead).
    static bool mergeable(const MeshRenderer& r);

private:
    std::vector<StaticChunk> chunks_;
};

}  // namespace dl
