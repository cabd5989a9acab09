#pragma once
// The replay viewer: its cameras, its label and its on-screen controls. It shows one of two
// things:
//   - in place, opened from the pause menu: the last minutes of this map from its recorder.
//     The game stands still meanwhile. The parts are put where they were just for the drawing
//     and back again after it, so the game's own code never sees them moved, and the drive goes
//     on from the very place, speed and mission it was left.
//   - a recorded drive the replay player runs again (driftline --replay FILE).
// Keys: Space pause, Left/Right 5 s back or on, Up/Down speed 0.25x to 4x, C the camera,
// Escape back; a gamepad's A, the pad or shoulders, Y and B do the same, and the on-screen
// buttons and the scrub bar too. Cameras: a chase camera, an orbit around the car, a bumper
// camera, and trackside cameras that stand by the road ahead and follow the car past like TV.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "math/Math.h"
#include "render/Camera.h"
#include "replay/ReplayRecorder.h"
#include "ui/Canvas.h"
#include "ui/Slider.h"
#include "ui/Text.h"


enum class ReplayCamera { Chase = 0, Orbit = 1, Bumper = 2, Trackside = 3 };

#define REPLAY_VIEWER_FIELDS(FIELD)                       \
    FIELD(dl::Ref<dl::Camera>, Kamera)                     \
    FIELD(dl::Ref<dl::Text>, Label)                        \
    FIELD(dl::Ref<dl::Text>, Hint)                         \
    FIELD(dl::Ref<dl::Slider>, Scrub) /* 0..1 of the replay */ \
    FIELD(int, Mode, 3) /* a ReplayCamera */               \
    FIELD(float, OrbitDistance, 8)                         \
    FIELD(float, TracksideAhead, 32)                       \
    FIELD(float, TracksideSide, 9)

class ReplayViewer final : public dl::Behaviour {
public:
    static constexpr int kCameras = 4;
    static constexpr double kSeekStep = 5;
    DL_FIELDS(REPLAY_VIEWER_FIELDS)

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

    // Viewer controls (the buttons and the keys).
    void NextCamera();
    void TogglePause();
    void Faster();
    void Slower();
    void Back();
    void On();
    // Jumps to a share (0..1) of the replay: the scrub bar.
    void ScrubTo(float share);
    void Close();

    bool in_place() const { return InPlace; }
    double position_seconds() const;
    double length_seconds() const;
    float speed() const;
    bool paused() const;
    bool finished() const;
    dl::Vec3 trackside_spot() const { return Spot; }

private:
    struct SavedPart {
        dl::Ref<dl::Transform> Part;
        dl::Vec3 LocalPosition;
        dl::Quat LocalRotation;
    };
    void Open();
    void Restore();
    void PutBack();
    void PlaceCamera();
    void Key(const std::string& key);
    void Tap(dl::Vec2 at);
    void SeekTo(double seconds);
    void ShowRecorded();
    void PlaceChase(const dl::Transform& car);
    void PlaceTrackside(const dl::Transform& car);
    // Nothing solid between the two points (the car left out).
    bool Sees(dl::Vec3 from, dl::Vec3 to) const;

    dl::Ref<dl::GameObject> Player;
    dl::Vec3 Spot;
    std::vector<dl::Vec3> Trail;  // where the car has been, a point every 2 m
    bool HasSpot = false;
    float OrbitAngle = 0;

    // In place.
    bool InPlace = false;
    bool Restored = false;
    dl::Ref<ReplayRecorder> Recorder;
    std::vector<SavedPart> Saved;
    std::vector<dl::Ref<dl::Canvas>> Hidden;
    // Played again, the other interfaces keep running (the recorded fingers go through them)
    // but are not drawn.
    std::vector<dl::Ref<dl::Canvas>> Undrawn;
    void UndrawOthers();
    double Clock = 0;  // seconds from the start of what is kept
    float Speed = 1;
    bool Paused = false;
    float ScaleBefore = 0;
    bool HasChase = false;
};
