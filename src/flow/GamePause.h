#pragma once
// Sits on the map's pause menu and makes it pause: while the menu's object is active the game's
// time scale is 0 and game audio is paused; when it closes both go back to what they were before
// it opened (slow motion stays slow). A writer that changed the time scale or the audio pause
// while the menu was open (a restart sets the time scale to 1) wins: the menu leaves its value.
//
// The pause button toggles the menu through `Toggle` (it carries the Escape key, so Escape opens
// and closes it); the menu's resume button hides the menu, which gives the game back.
#include "core/Component.h"

class GamePause final : public dl::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;

    // Closes the menu, restoring the game.
    void Resume();
    // Opens the menu when it is closed, closes it when it is open.
    void Toggle();

    bool holding() const { return Holding; }

private:
    bool Holding = false;
    float ScaleBefore = 1;
    bool AudioPausedBefore = false;
};
