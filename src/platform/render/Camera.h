#pragma once
// A view of the scene. Of the enabled cameras the one with the highest depth renders (the first
// enabled one wins a tie).
#include "core/FieldList.h"
#include "render/ListedComponent.h"
#include "render/Matrix.h"

namespace dl {

#define DL_CAMERA_FIELDS(FIELD)                                                                         \
    FIELD(float, field_of_view, 60) /* vertical, degrees */                                             \
    FIELD(float, near_clip, 0.3f)                                                                       \
    FIELD(float, far_clip, 1000)                                                                        \
    FIELD(float, depth, 0)                                                                              \
    FIELD(Color, clear_color, 0.47f, 0.66f, 0.86f, 1) /* behind everything when the scene has no sky */ \
    /* The curves pass: contrast about mid grey, saturation, a lift of the darks and a gamma. */        \
    FIELD(bool, color_correction, false)                                                                \
    FIELD(float, correction_contrast, 1.12f)                                                            \
    FIELD(float, correction_saturation, 1.2f)                                                           \
    FIELD(float, correction_lift, 0.02f)                                                                \
    FIELD(float, correction_gamma, 1.0f)

class Camera final : public ListedComponent<Camera, &RenderRegistry::cameras> {
public:
    DL_FIELDS(DL_CAMERA_FIELDS)

    Mat4 view() const;
    Mat4 projection(float aspect) const;
};

// The camera that renders the scene, or nullptr.
Camera* select_camera(const class Scene& scene);

}  // namespace dl
