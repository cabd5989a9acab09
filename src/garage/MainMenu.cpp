/*
 * Runs the garage menu on values kept in the preference store. start loads the balance and the
 * selected car, brings the car number into range and launches two delayed routines. From then on
 * update refreshes the balance label, and Carousel saves the selection and shows the matching car,
 * feature object and header. Changening only moves Counting1 and hides the cars; the next Carousel
 * pass shows the new one.
 */
#include "garage/MainMenu.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "math/Math.h"
#include "prefs/PreferenceStore.h"

namespace {

constexpr float kSettleSeconds = 0.2f;  // before the first panel opens and the cars are tidied
constexpr float kScrollNudge = 0.03f;
constexpr int kCheatTaps = 5;
constexpr int kCheatBalance = 1000000;

void Show(dl::Ref<dl::GameObject>* slot, bool on) {
    if (slot && *slot) (*slot)->set_active(on);
}

}  // namespace

void MainMenu::start() {
    Counting0 = dl::prefs().get_int(Database0);
    Counting1 = dl::prefs().get_int(Database1);
    // Has to precede the first update, where Carousel saves Counting1 and uses it as an index.
    ClampSelection();
    start_routine(&MainMenu::Beginsing);
    start_routine(&MainMenu::Panellings);
    for (auto& ref : Scrolling) {
        if (auto* view = ref.get()) {
            const dl::Vec2 p = view->normalized_position();
            view->set_normalized_position({p.x + kScrollNudge, p.y});
        }
    }
}

void MainMenu::ClampSelection() {
    const int count = static_cast<int>(Cars.size());
    // An empty list returns early, as count - 1 would make the selection -1. With 3 cars, a saved
    // 7 becomes 2 and a saved -4 becomes 0.
    if (count == 0 || (Counting1 >= 0 && Counting1 < count)) return;
    const int clamped = Counting1 < 0 ? 0 : count - 1;
    dl::log_once(describe() + ".Counting1#stored",
                 describe() + ": the saved car number " + std::to_string(Counting1) + " (key \"" + Database1 +
                     "\") is not one of the " + std::to_string(count) + " cars; showing car " + std::to_string(clamped));
    Counting1 = clamped;
}

void MainMenu::update() {
    MoneyDisplay();
    Carousel();
}

void MainMenu::MoneyDisplay() {
    // Zeroed before the label reads the key, so the label shows the cleared balance in the same
    // frame.
    if (Reset0) dl::prefs().set_int(Database0, 0);
    if (auto* label = Moneying.get()) label->text = dl::format_number(dl::prefs().get_int(Database0), "0$");
    Counting0 = dl::prefs().get_int(Database0);
}

void MainMenu::Carousel() {
    // Reset1 changes only what is saved; the car on screen still follows Counting1.
    dl::prefs().set_int(Database1, Reset1 ? 0 : Counting1);
    auto* selected = dl::checked_at(Cars, Counting1, *this, "Cars");
    if (!selected) return;
    for (std::size_t i = 0; i < Cars.size(); ++i) {
        // Show(selected, true) below makes the selected car active during the first pass, so this
        // test holds for entry 0 at most. Hiding the other cars is the work of HideAllCars, which
        // must run whenever the selection changes.
        if (*selected && !(*selected)->active_self()) {
            Show(&Cars[i], false);
            Show(dl::checked_at(Features, static_cast<long long>(i), *this, "Features"), false);
        }
        Show(selected, true);
        Show(dl::checked_at(Features, Counting1, *this, "Features"), true);
    }
    if (auto* header = Header.get(); header && *selected) header->text = (*selected)->name();
}

void MainMenu::HideAllCars() {
    for (std::size_t i = 0; i < Cars.size(); ++i) {
        Show(&Cars[i], false);
        Show(dl::checked_at(Features, static_cast<long long>(i), *this, "Features"), false);
    }
}

void MainMenu::Changening(bool Inputing) {
    Counting1 += Inputing ? 1 : -1;
    const int last = static_cast<int>(Cars.size()) - 1;
    // With 3 cars, next from car 2 gives 3 and wraps to 0; previous from car 0 gives -1 and wraps
    // to 2.
    if (Counting1 > last) Counting1 = 0;
    else if (Counting1 < 0) Counting1 = last;
    HideAllCars();
}

void MainMenu::CaringTranslate(bool Inputing) {
    const dl::Vec3 facing{0, Inputing ? 180.0f : 0.0f, 0};
    for (auto& car : Cars)
        if (car) car->transform().set_euler_angles(facing);
}

void MainMenu::GameCheatsing() {
    ++Cheatsing;
    // Sets the balance, it does not add to it; the count lasts as long as the garage does.
    if (Cheatsing >= kCheatTaps) dl::prefs().set_int(Database0, kCheatBalance);
}

dl::Routine MainMenu::Beginsing() {
    co_await dl::seconds(kSettleSeconds);
    // Hides the selected car too; the next Carousel pass finds it inactive and shows it again.
    HideAllCars();
}

dl::Routine MainMenu::Panellings() {
    co_await dl::seconds(kSettleSeconds);
    Show(dl::checked_at(Paneling, 0, *this, "Paneling"), true);
    for (int i = 1; i <= 3; ++i) Show(dl::checked_at(Paneling, i, *this, "Paneling"), false);
}

DL_COMPONENT(MainMenu) {
    DL_REGISTER_FIELDS(MAIN_MENU_FIELDS);
    t.op("Changening", &MainMenu::Changening);
    t.op("CaringTranslate", &MainMenu::CaringTranslate);
    t.op("GameCheatsing", &MainMenu::GameCheatsing);
    t.routine("Beginsing", &MainMenu::Beginsing);
    t.routine("Panellings", &MainMenu::Panellings);
}
