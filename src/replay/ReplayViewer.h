#pragma once
// Put into a replay's scene while it plays: its cameras and its label. The replay player itself
// answers Space (pause), Left/Right (5 s back or on), Up/Down (speed 0.25x to 4x) and Escape;
// C here cycles the cameras: the game's own chase camera, an orbit around the car, a bumper
// camera, and trackside cameras that stand by the road ahead and follow the car past like TV.
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "math/Math.h"

namespace dl {
class Camera;
class Text;
}  // namespace dl

enum class ReplayCamera { Chase = 0, Orbit = 1, Bumper = 2, Trackside = 3 };

#define REPLAY_VIEWER_FIELDS(FIELD)                       \
    FIELD(dl::Ref<dl::Camera>, Kamera)                     \
    FIELD(dl::Ref<dl::Text>, Label)                        \
    FIELD(int, Mode, 3) /* a ReplayCamera */               \
    FIELD(float, OrbitDistance, 8)                         \
    FIELD(float, TracksideAhead, 32)                       \
    FIELD(float, TracksideSide, 9)

class ReplayViewer final : public dl::Behaviour {
public:
    static constexpr int kCameras = 4;
    DL_FIELDS(REPLAY_VIEWER_FIELDS)

    void update() override;
    void late_update() override;

    // Cycles to the next camera.
    void NextCamera();
    dl::Vec3 trackside_spot() const { return Spot; }

private:
    void PlaceTrackside(const dl::Transform& car);
    // Nothing solid between the two points (the car left out).
    bool Sees(dl::Vec3 from, dl::Vec3 to) const;

    dl::Ref<dl::GameObject> Player;
    dl::Vec3 Spot;
    std::vector<dl::Vec3> Trail;  // where the car has been, a point every 2 m
    bool HasSpot = false;
    float OrbitAngle = 0;
};
