/*
 * Keeps a renderer's material, its place in the render registry and the registry's static version
 * in step with its lifecycle. Values written before awake land in a private material; awake then
 * swaps it for a shared equal one if sharing is on. Enabling and disabling add and remove the
 * renderer, and changes that affect listed static renderers bump the version.
 */
#include "render/MeshRenderer.h"

#include "core/Registry.h"

namespace dl {

MeshRenderer::MeshRenderer() : material_(std::make_shared<Material>()) {}

// Leaves the registry before the object dies, so the list keeps no dangling pointer. The index
// check in on_disable makes this harmless for a renderer that was never listed.
MeshRenderer::~MeshRenderer() { on_disable(); }

void MeshRenderer::set_shared_material(bool on) {
    shared_ = on;
    // Before awake the content may still be writing the material's values; joining waits.
    if (!awake_) return;
    // Turning sharing off copies the current values, so later colour writes no longer reach the
    // other users of the shared material.
    material_ = on ? shared_material_like(*material_) : std::make_shared<Material>(*material_);
}

void MeshRenderer::set_static(bool on) {
    if (on == static_) return;
    static_ = on;
    // An unlisted renderer needs no bump here, since on_enable makes one when it joins.
    if (render_list_index_ >= 0) ++render_registry().static_version;
}

void MeshRenderer::awake() {
    awake_ = true;
    if (shared_) material_ = shared_material_like(*material_);
}

void MeshRenderer::on_enable() {
    render_registry().meshes.add(*this);
    if (static_) ++render_registry().static_version;
}

void MeshRenderer::on_disable() {
    if (render_list_index_ < 0) return;
    render_registry().meshes.remove(*this);
    if (static_) ++render_registry().static_version;
}

}  // namespace dl

DL_COMPONENT_AS(dl::MeshRenderer, MeshRenderer) {
    using dl::MeshRenderer;
    t.field("mesh", &MeshRenderer::mesh);
    // Material values go through accessors because the material object behind them can be
    // replaced.
    t.property<dl::Color>("color", [](const MeshRenderer& r) { return r.material().color; },
                          [](MeshRenderer& r, dl::Color c) { r.set_color(c); });
    t.property<dl::Color>("emissive", [](const MeshRenderer& r) { return r.material().emissive; },
                          [](MeshRenderer& r, dl::Color c) { r.set_emissive(c); });
    t.property<bool>("transparent", [](const MeshRenderer& r) { return r.material().transparent; },
                     [](MeshRenderer& r, bool on) { r.set_transparent(on); });
    t.property<bool>("shared_material", [](const MeshRenderer& r) { return r.shared_material(); },
                     [](MeshRenderer& r, bool on) { r.set_shared_material(on); });
    t.property<bool>("static", [](const MeshRenderer& r) { return r.is_static(); },
                     [](MeshRenderer& r, bool on) { r.set_static(on); });
    t.field("cast_shadows", &MeshRenderer::cast_shadows);
    t.field("blob_shadow", &MeshRenderer::blob_shadow);
    t.property<bool>("enabled", [](const MeshRenderer& r) { return r.enabled(); },
                     [](MeshRenderer& r, bool on) { r.set_enabled(on); });
}
