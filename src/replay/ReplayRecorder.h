#pragma once
// Keeps the last minutes of driving on this map for the pause menu's REPLAY: the poses of the
// player's car and its wheels and of the traffic, sampled while the game runs (a paused or
// frozen game adds nothing), in a ring of fixed size. The viewer shows them in place and puts
// every part back where it was when it closes.
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "replay/PoseRing.h"

#define REPLAY_RECORDER_FIELDS(FIELD)                                  \
    FIELD(float, KeepSeconds, 120) /* of driving, the oldest go first */ \
    FIELD(float, SampleSeconds, 0.0333333f)

class ReplayRecorder final : public dl::Behaviour {
public:
    DL_FIELDS(REPLAY_RECORDER_FIELDS)

    void late_update() override;

    // Adds the parts' poses as they stand now (the viewer's last frame is the present).
    void SampleNow();
    // Nothing before the player's car is on the map.
    const PoseRing* ring() const { return Ring.get(); }
    const std::vector<dl::Ref<dl::Transform>>& parts() const { return Parts; }
    double driven_seconds() const { return Driven; }

private:
    void Gather();
    void Capture(std::vector<TrackedPose>& out) const;

    std::vector<dl::Ref<dl::Transform>> Parts;  // the player's car and its moving parts first, then the traffic
    std::unique_ptr<PoseRing> Ring;
    std::vector<TrackedPose> Scratch;
    double Driven = 0;
};
