/*
 * Enabling saves the state and freezes the game, disabling gives it back, and Resume and Toggle
 * only switch the object's active state.
 */
#include "flow/GamePause.h"

#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Time.h"

void GamePause::on_enable() {
    // A second save would record the pause's own values.
    if (Holding) return;
    ScaleBefore = dl::time().time_scale;
    AudioPausedBefore = dl::audio().paused();
    Holding = true;
    dl::set_time_scale(0);
    dl::audio().set_paused(true);
}

void GamePause::on_disable() {
    if (!Holding) return;
    Holding = false;
    // With 0.5 saved, a scale still at 0 returns to 0.5.
    if (dl::time().time_scale == 0) dl::set_time_scale(ScaleBefore);
    if (dl::audio().paused()) dl::audio().set_paused(AudioPausedBefore);
}

void GamePause::Resume() { game_object().set_active(false); }

void GamePause::Toggle() { game_object().set_active(!game_object().active_self()); }

DL_COMPONENT(GamePause) {
    t.op("Resume", &GamePause::Resume);
    t.op("Toggle", &GamePause::Toggle);
}
