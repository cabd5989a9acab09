#pragma once
// Draws a generated mesh with a material. Static renderers are merged with their neighbours of
// the same material when the scene activates, so they must not move afterwards.
#include <memory>

#include "content/MeshRef.h"
#include "core/Component.h"
#include "render/Material.h"
#include "render/RenderList.h"

namespace dl {

class MeshRenderer final : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    MeshRef mesh;
    bool cast_shadows = true;
    // A soft dark spot under the object when the quality level has no shadow map.
    bool blob_shadow = false;

    const Material& material() const { return *material_; }
    // Writes go to the shared material when the renderer shares one.
    void set_color(Color c) { material_->color = c; }
    void set_emissive(Color c) { material_->emissive = c; }
    void set_transparent(bool on) { material_->transparent = on; }

    bool shared_material() const { return shared_; }
    // Off copies the material into an instance of the object's own; on joins an equal shared one.
    void set_shared_material(bool on);

    bool is_static() const { return static_; }
    void set_static(bool on);

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class RenderList<MeshRenderer>;
    std::shared_ptr<Material> material_;
    bool shared_ = true;
    bool static_ = false;
    bool awake_ = false;
    int render_list_index_ = -1;
};

}  // namespace dl
