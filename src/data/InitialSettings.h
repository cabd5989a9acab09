#pragma once
// The start scene's first-run set-up. When it is created it holds the game to 60 frames a second,
// reads the first-run marker and, on a store that was set up before (marker above 1), goes
// straight on to the garage; on every run it records whether the device speaks Turkish. On the
// first run the scene stays up until the player picks one of the three graphics presets, whose
// buttons call LowGraphics, MediumGraphics or UltraGraphics: each writes its first-run values
// (SavedKeys.h) and opens the garage.
//
// Opening the garage is a scene change through the engine (core/SceneChange.h): this folder is
// built before the scene loader's and cannot name it, and the loader puts itself in front of
// every scene change, so the garage still arrives behind the loading screen.
#include "core/Component.h"
#include "data/SavedKeys.h"

class InitialSettings final : public dl::Behaviour {
public:
    void awake() override;

    void LowGraphics();
    void MediumGraphics();
    void UltraGraphics();

    // The marker as it was read when the component was created.
    int counting() const { return Counting; }

private:
    void Presetting(SavedKeys::Preset preset);
    // Every way out of the start scene: the garage, at normal speed, with sound.
    static void Leaving();

    int Counting = 0;
};
