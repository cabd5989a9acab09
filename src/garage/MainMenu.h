#pragma once
// The garage's main menu: the money balance, the car carousel (one car and its feature object
// shown at a time, next and previous with wrap-around, the car's object name as the header), the
// selected car saved every frame, the first panel opened shortly after the garage starts, the
// scroll views nudged once, the cars turned round on request, and a hidden money cheat.
//
// The car purchase component on the same object reads Counting1 every frame.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "data/SavedKeys.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#define MAIN_MENU_FIELDS(FIELD)                                                                  \
    /* Entry 0 opens at start, 1..3 close then. */                                               \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Paneling, std::vector<dl::Ref<dl::GameObject>>(2)) \
    FIELD(std::vector<dl::Ref<dl::ScrollView>>, Scrolling, std::vector<dl::Ref<dl::ScrollView>>(4)) \
    FIELD(dl::Ref<dl::Text>, Header)                                                             \
    FIELD(dl::Ref<dl::Text>, Moneying)                                                           \
    /* The money key; must name "Cashing". */                                                    \
    FIELD(std::string, Database0, std::string(SavedKeys::Cashing.name))                          \
    FIELD(bool, Reset0, false)                                                                   \
    /* The garage car models and one feature object per car, by car number. */                  \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Cars, std::vector<dl::Ref<dl::GameObject>>(3))   \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, Features, std::vector<dl::Ref<dl::GameObject>>(3)) \
    /* The selected-car key; must name "Playing". */                                             \
    FIELD(std::string, Database1, std::string(SavedKeys::Playing.name))                          \
    FIELD(bool, Reset1, false)                                                                   \
    /* The selected car number. */                                                               \
    FIELD(int, Counting1, 0)

class MainMenu final : public dl::Behaviour {
public:
    DL_FIELDS(MAIN_MENU_FIELDS)

    // Buttons.
    void Changening(bool Inputing);
    void CaringTranslate(bool Inputing);
    void GameCheatsing();

    void start() override;
    void update() override;

    dl::Routine Beginsing();
    dl::Routine Panellings();

private:
    void MoneyDisplay();
    void Carousel();
    void HideAllCars();
    // Keeps a stored car number that lies outside the carousel inside it (one log line).
    void ClampSelection();

    int Cheatsing = 0;
    int Counting0 = 0;
};
