#pragma once
// The pause menu's replay and photo buttons. The drive on this map is always being recorded:
//   WatchReplay  shows its last two minutes in place; closing the viewer brings the menu back
//                over the drive just as it was,
//   SaveReplay   writes all of it into the data folder's replays/, keeping the newest KeepReplays,
//   PhotoMode    closes the menu and opens the photo mode with the game still standing.
// While a replay plays these do nothing: a replay is not recorded.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"

namespace dl {
class Text;
}

#define REPLAY_MENU_FIELDS(FIELD)                                     \
    FIELD(int, KeepReplays, 20)                                        \
    FIELD(dl::Ref<dl::Text>, Status)                                   \
    FIELD(dl::Ref<dl::GameObject>, Row) /* the buttons: shown on maps only */

class ReplayMenu final : public dl::Behaviour {
public:
    DL_FIELDS(REPLAY_MENU_FIELDS)

    void on_enable() override;

    void SaveReplay();
    void WatchReplay();
    void PhotoMode();

private:
    void Say(const std::string& line);
};
