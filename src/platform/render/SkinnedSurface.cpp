#include "render/SkinnedSurface.h"

namespace dl {

SkinnedSurface::SkinnedSurface() : material_(std::make_shared<Material>()) {}

SkinnedSurface::~SkinnedSurface() { on_disable(); }

void SkinnedSurface::set_material(std::shared_ptr<Material> m) {
    if (m) material_ = std::move(m);
}

void SkinnedSurface::set_skin(std::shared_ptr<const SkinnedMesh> skin) {
    skin_ = std::move(skin);
    // Aliases the skin's mesh, so the mesh lives exactly as long as the skin.
    geometry_ = skin_ ? std::shared_ptr<const Mesh>(skin_, &skin_->mesh) : nullptr;
}

void SkinnedSurface::on_enable() { render_registry().skinned.add(*this); }

void SkinnedSurface::on_disable() {
    if (render_list_index_ >= 0) render_registry().skinned.remove(*this);
}

}  // namespace dl
