#pragma once
// Photo mode, opened from the pause menu: the game stands still (time scale 0) and the driving
// HUD hides while a free camera looks at the car. Left/Right/Up/Down orbit it, W/A/S/D and Q/E
// move the point looked at, the mouse wheel or +/- the distance, Z/X the field of view, R/F tilt
// the camera. F12, P or the SAVE PHOTO button writes a PNG of the window's size into the data
// folder's photos/ and shows its path; Escape or DONE gives the game back.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "math/Math.h"

namespace dl {
class Camera;
class Canvas;
class Text;
}  // namespace dl

#define PHOTO_MODE_FIELDS(FIELD)                        \
    FIELD(dl::Ref<dl::Camera>, Kamera)                   \
    FIELD(dl::Ref<dl::Text>, Hint)                       \
    FIELD(dl::Ref<dl::GameObject>, Controls)             \
    FIELD(float, Yaw, 200)                               \
    FIELD(float, Pitch, 12)                              \
    FIELD(float, Distance, 7)                            \
    FIELD(float, FieldOfView, 50)                        \
    FIELD(float, Tilt, 0)                                \
    FIELD(std::string, LastPhoto)

class PhotoMode final : public dl::Behaviour {
public:
    static constexpr float kMinFov = 10, kMaxFov = 100, kMaxTilt = 45;
    DL_FIELDS(PHOTO_MODE_FIELDS)

    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

    // Takes the picture at the end of the next frame, without the photo mode's own labels.
    void SavePhoto();
    // Gives the game back.
    void Done();

private:
    void Fly(float dt);
    void TakePhoto();
    void ShowInterface();

    dl::Ref<dl::GameObject> Player;
    std::vector<dl::Ref<dl::Canvas>> Hidden;
    dl::Vec3 Offset;  // of the point looked at, from the car
    float ScaleBefore = 1;
    int PhotoPending = 0;  // frames until the picture is taken
    bool Restored = false;
};
