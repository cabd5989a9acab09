/*
 * Builds a camera's matrices and picks the camera that renders a given scene, then registers the
 * component's fields.
 */
#include "render/Camera.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Scene.h"

namespace dl {

Mat4 Camera::view() const { return view_matrix(transform().position(), transform().rotation()); }

Mat4 Camera::projection(float aspect) const {
    // Bounds keep the projection finite for odd field values: near and far both 0 become 0.001 and
    // 0.011, and far always ends up beyond near.
    const float n = std::max(near_clip, 0.001f);
    const float f = std::max(far_clip, n + 0.01f);
    return perspective_matrix(std::clamp(field_of_view, 1.0f, 179.0f), std::max(aspect, 0.01f), n, f);
}

Camera* select_camera(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : render_registry().cameras.items()) {
        if (&c->game_object().scene() != &scene || !c->is_active_and_enabled()) continue;
        // The list's order changes as cameras come and go; ties go to the earlier object.
        if (!best || c->depth > best->depth) best = c;
        else if (c->depth == best->depth) {
            const auto& objects = scene.objects();
            // Position in the scene's object list, found by a linear search that runs only when
            // depths tie.
            auto index = [&](const Camera* k) {
                return std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == &k->game_object(); });
            };
            if (index(c) < index(best)) best = c;
        }
    }
    return best;
}

}  // namespace dl

DL_COMPONENT_AS(dl::Camera, Camera) {
    using dl::Camera;
    DL_REGISTER_FIELDS(DL_CAMERA_FIELDS);
    // Registered by hand because it goes through set_enabled() and is not in the field list.
    t.property<bool>("enabled", [](const Camera& c) { return c.enabled(); }, [](Camera& c, bool on) { c.set_enabled(on); });
}
