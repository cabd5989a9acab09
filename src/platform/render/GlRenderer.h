#pragma once
// The OpenGL 3.3 core back end. A frame: the sun's shadow map, the scene at the render
// resolution (multisampled when the quality level asks), a pass that scales it to the window
// and corrects colour, the UI on top, then a copy to the window. The finished picture stays in
// an off-screen image, so a screenshot can be read back at any time.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "render/GlPrecipitation.h"
#include "render/GlProgram.h"
#include "render/Renderer.h"

namespace dl {

class GlRenderer final : public Renderer {
public:
    // Needs a current GL 3.3 core context; throws std::runtime_error naming what failed.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void draw(const FramePlan& plan, const DrawList2D& ui) override;
    bool save_screenshot(const std::string& file, std::string& error) override;
    void upload(const std::shared_ptr<const Mesh>& mesh) override {
        if (mesh) gpu_mesh(mesh);
    }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei index_count = 0;
    };
    struct GpuSkin {
        std::weak_ptr<const SkinnedMesh> source;
        GLuint vao = 0, vertices = 0, influences = 0, indices = 0;
        GLsizei index_count = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = ~0ull;
        bool used = false;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;  // color: a texture, or a renderbuffer when multisampled
        int width = 0, height = 0, samples = 0;
    };

    // Framebuffers.
    void ensure_targets(const FramePlan& plan);
    void make_target(Target& t, int width, int height, int samples, bool with_depth);
    void free_target(Target& t);
    void ensure_shadow_map(int size);
    // Geometry.
    GpuMesh& gpu_mesh(const std::shared_ptr<const Mesh>& mesh);
    void drop_unused_meshes();
    void upload_instances(const FramePlan& plan);
    void draw_meshes(const std::vector<MeshDraw>& draws);
    GpuSkin& gpu_skin(const std::shared_ptr<const SkinnedMesh>& skin);
    void drop_unused_skins();
    // Leaves the mesh program in use afterwards.
    void draw_skinned(const FramePlan& plan, const std::vector<SkinnedDraw>& draws);
    void draw_skinned_depth(const FramePlan& plan);
    void use_lit_program(GlProgram& p, const FramePlan& plan);
    // Passes.
    void shadow_pass(const FramePlan& plan);
    void scene_pass(const FramePlan& plan);
    void sky_pass(const FramePlan& plan);
    void effect_pass(const FramePlan& plan, const std::vector<EffectVertex>& vertices, bool additive);
    void present_pass(const FramePlan& plan);
    void ui_pass(const DrawList2D& ui, int width, int height);
    GLuint ui_texture(const DrawList2D& ui, std::uint32_t id);
    void check(const char* pass);

    GlProgram mesh_program_, skinned_program_, depth_program_, skinned_depth_program_, sky_program_, effect_program_, present_program_, ui_program_;
    Target scene_, resolved_, present_;
    GLuint shadow_fbo_ = 0, shadow_map_ = 0;
    int shadow_size_ = 0;
    GLuint instance_buffer_ = 0;
    std::size_t instance_capacity_ = 0;
    GLuint effect_vao_ = 0, effect_buffer_ = 0;
    GLuint ui_vao_ = 0, ui_vertices_ = 0, ui_indices_ = 0;
    GLuint empty_vao_ = 0;
    GLuint white_ = 0;
    int max_samples_ = 0;
    int max_texture_size_ = 0;
    std::unique_ptr<GlPrecipitationPass> precipitation_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const SkinnedMesh*, GpuSkin> skins_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    long long frames_ = 0;
    bool has_frame_ = false;
};

}  // namespace dl
