#include "replay/ReplayMenu.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "playback/ReplayFolder.h"
#include "playback/Replays.h"
#include "ui/Text.h"
#include "vehicle/CarPhysics.h"

void ReplayMenu::on_enable() {
    // The garage shows the same menu as its settings; it has no drive to watch or photograph.
    const dl::GameObject* car = dl::find_with_tag(Tags::Player);
    if (Row) Row->set_active(car && car->get_component<CarPhysics>());
}

void ReplayMenu::Say(const std::string& line) {
    dl::log_line("replay: " + line);
    if (Status) Status->text = line;
}

void ReplayMenu::SaveReplay() {
    auto* replays = dl::playback::replays();
    if (!replays || replays->playing()) return;
    if (replays->data_dir().empty()) {
        Say("Replays need a data folder");
        return;
    }
    const auto replay = replays->recording();
    if (replay.frames == 0) {
        Say("Nothing to save yet");
        return;
    }
    std::string error;
    const auto file = dl::playback::save_replay(replays->data_dir() / "replays", replay, KeepReplays, error);
    Say(file ? "Replay saved: " + file->string() : "Replay not saved: " + error);
}

void ReplayMenu::WatchReplay() {
    auto* replays = dl::playback::replays();
    if (!replays || replays->playing()) return;
    auto replay = replays->recording();
    if (replay.frames == 0) {
        Say("Nothing to watch yet");
        return;
    }
    const double length = replay.seconds();
    replays->play(std::move(replay));
    replays->seek(std::max(0.0, length - static_cast<double>(WatchSeconds)));
}

void ReplayMenu::PhotoMode() {
    auto* replays = dl::playback::replays();
    if (replays && replays->playing()) return;
    // Closing the menu gives the time scale back; the photo mode takes it again at once.
    game_object().set_active(false);
    dl::engine().instantiate("replay/PhotoMode", {}, {});
}

DL_COMPONENT(ReplayMenu) {
    DL_REGISTER_FIELDS(REPLAY_MENU_FIELDS);
    t.op("SaveReplay", &ReplayMenu::SaveReplay);
    t.op("WatchReplay", &ReplayMenu::WatchReplay);
    t.op("PhotoMode", &ReplayMenu::PhotoMode);
}
