#include "replay/ReplayMenu.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "playback/ReplayFolder.h"
#include "playback/Replays.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWords.h"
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
        Say(replay_words().NeedsDataFolder);
        return;
    }
    const auto replay = replays->recording();
    if (replay.frames == 0) {
        Say(replay_words().NothingToSave);
        return;
    }
    std::string error;
    const auto file = dl::playback::save_replay(replays->data_dir() / "replays", replay, KeepReplays, error);
    Say(file ? replay_words().SavedAs + file->string() : replay_words().NotSaved + error);
}

void ReplayMenu::WatchReplay() {
    // A drive run again clicks this too; it shows nothing then, and the menu stays, as it did
    // around the viewer in the drive itself.
    auto* replays = dl::playback::replays();
    if (replays && replays->playing()) return;
    const ReplayRecorder* kept = nullptr;
    for (const auto& o : game_object().scene().objects())
        if (auto* r = o->get_component<ReplayRecorder>(); r && r->ring() && !r->ring()->empty()) kept = r;
    if (!kept) {
        Say(replay_words().NothingToWatch);
        return;
    }
    // The viewer hides this menu and brings it back when it closes.
    dl::engine().instantiate("replay/ReplayViewer", {}, {});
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
