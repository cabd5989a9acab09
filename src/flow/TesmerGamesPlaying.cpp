#include "flow/TesmerGamesPlaying.h"

#include "core/Checked.h"
#include "core/Registry.h"
#include "services/StoreLink.h"

void TesmerGamesPlaying::OpenApplicationGames(int Gaming) {
    const std::string* id = dl::checked_at(ApplicationGames, Gaming, *this, "ApplicationGames");
    if (!id) return;
    // open_store_link refuses (and logs) anything that is not a store address with a package id.
    dl::open_store_link(kStorePrefix + *id);
}

DL_COMPONENT(TesmerGamesPlaying) {
    DL_REGISTER_FIELDS(TESMER_GAMES_PLAYING_FIELDS);
    t.op("OpenApplicationGames", &TesmerGamesPlaying::OpenApplicationGames);
}
