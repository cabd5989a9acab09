#pragma once
// The mission ghost. While a mission runs it records the player car's pose ten times a second
// and the times the checkpoints are passed; when the mission is finished faster than the kept
// best (or with none kept yet), the run becomes the best, saved in the data folder. During the
// mission a translucent copy of the car's body drives the best run, and the countdown label
// shows the gap to it at the last checkpoint passed ("+1.24" behind, "-0.50" ahead).
//
// Watching a replay never saves a ghost.
#include <optional>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "math/Math.h"
#include "replay/GhostTrack.h"

class MissionManager;

#define GHOST_RUN_FIELDS(FIELD)                                  \
    FIELD(dl::Color, GhostColor, 0.55f, 0.85f, 1.0f, 0.35f)       \
    FIELD(float, Gap, 0)          /* seconds behind the best at the last checkpoint */ \
    FIELD(bool, HasGap, false)

class GhostRun final : public dl::Behaviour {
public:
    DL_FIELDS(GHOST_RUN_FIELDS)

    void update() override;
    void late_update() override;
    void on_destroy() override;

    const std::optional<GhostTrack>& best() const { return Best; }
    dl::GameObject* ghost() const { return Ghost.get(); }

private:
    void Begin();
    void Sample();
    void Finish();
    void LoadBest();
    void PlaceGhost();
    void MakeGhost();

    dl::Ref<MissionManager> Manager;
    dl::Ref<dl::GameObject> Player;
    dl::Ref<dl::GameObject> Ghost;
    std::optional<GhostTrack> Best;
    GhostTrack Current;
    float Elapsed = 0;
    float NextSample = 0;
    int LastNokta = 0;
    bool Running = false;
};
