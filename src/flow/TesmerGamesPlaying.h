#pragma once
// Buttons that open the store page of one of our other games, by the button's number. Only a
// proper package id is opened, through the engine's store-link opener (never a shell); anything
// else, or a number past the list, is refused with one log line.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"

#define TESMER_GAMES_PLAYING_FIELDS(FIELD) \
    /* Store package ids, in the order of the buttons. */ \
    FIELD(std::vector<std::string>, ApplicationGames)

class TesmerGamesPlaying final : public dl::Behaviour {
public:
    static constexpr const char* kStorePrefix = "market://details?id=";

    DL_FIELDS(TESMER_GAMES_PLAYING_FIELDS)

    void OpenApplicationGames(int Gaming);
};
