#pragma once
// Prepares a frame: picks the camera, culls renderers against the view (and the sun's shadow
// box), groups repeated meshes into instanced draws, sorts transparent ones back to front, adds
// merged static geometry and builds the effect triangles. Pure CPU work shared by both back ends.
#include <cstdint>
#include <future>
#include <optional>
#include <vector>

#include "render/FramePlan.h"
#include "render/StaticBatches.h"

namespace dl {

class Scene;
class Camera;
class MeshRenderer;

class FramePlanner {
public:
    // Fills `plan` for the scene drawn into a window of the given size.
    void prepare(const Scene& scene, int window_width, int window_height, FramePlan& plan);

    const StaticBatches& static_batches() const { return statics_; }
    // Drops merged geometry (the scene is going away).
    void forget_scene();

    // Merges the static geometry of a scene still being built, on a worker thread; the first
    // frame of that scene takes it rather than merging then. True once it is merged.
    bool prepare_statics(const Scene& staged);
    // The merged geometry waiting for its scene, or nullptr.
    const StaticBatches* prepared_statics() const { return prepared_ ? &*prepared_ : nullptr; }
    void drop_prepared();

private:
    struct Candidate {
        const Mesh* mesh_key;
        const std::shared_ptr<const Mesh>* mesh;
        std::uint32_t model_index;
        Color color;
        Color emissive;
        float depth;  // distance from the camera, for transparent sorting
    };

    void refresh_statics(const Scene& scene);
    static bool mergeable_now(const MeshRenderer& r);
    void plan_camera(const Camera& camera, FramePlan& plan) const;
    void plan_lighting(const Scene& scene, FramePlan& plan) const;
    void plan_shadow_box(FramePlan& plan) const;
    void plan_shelters(const Scene& scene, FramePlan& plan) const;
    void plan_meshes(const Scene& scene, FramePlan& plan);
    void plan_effects(const Scene& scene, FramePlan& plan);
    void plan_skinned(const Scene& scene, FramePlan& plan) const;
    void plan_precipitation(const Scene& scene, FramePlan& plan) const;
    void add_blob(const Aabb& box, FramePlan& plan) const;
    void emit_batches(std::vector<Candidate>& items, std::vector<MeshDraw>& out, FramePlan& plan) const;
    void count(FramePlan& plan) const;

    StaticBatches statics_;
    const Scene* prepared_for_ = nullptr;
    std::future<StaticBatches> preparing_;
    std::optional<StaticBatches> prepared_;
    std::size_t prepared_sources_ = 0;
    const Scene* statics_scene_ = nullptr;
    std::uint64_t statics_version_ = ~0ull;
    std::vector<Mat4> models_;
    std::vector<Candidate> opaque_, transparent_, casters_;
};

}  // namespace dl
