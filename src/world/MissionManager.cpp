/*
 * Drives one timed mission at a time, with the selected number, the current checkpoint, the time
 * left and two flags as the state that the steps share. GorevSec only stores the number, so it has
 * to come before GorevBaslat, which uses it to place the car and open the mission's root. The
 * frame steps act while Gorevde is set; GorevBitti freezes the countdown and the checkpoints but
 * leaves the result step running. No frame step changes Nokta or GorevBitti.
 */
#include "world/MissionManager.h"

#include "core/Checked.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "data/ContractNames.h"
#include "math/Math.h"
#include "prefs/PreferenceStore.h"

namespace {

// Entry N points to the field CollisionN, so the order of this list is the mapping from mission
// number to checkpoints. A list that is too short would still compile and end in null member
// pointers.
template <class Member>
constexpr std::array<Member, MissionManager::MissionCount> kGroups{
    &MissionManager::Collision0, &MissionManager::Collision1,  &MissionManager::Collision2,
    &MissionManager::Collision3, &MissionManager::Collision4,  &MissionManager::Collision5,
    &MissionManager::Collision6, &MissionManager::Collision7,  &MissionManager::Collision8,
    &MissionManager::Collision9, &MissionManager::Collision10, &MissionManager::Collision11};

void set_active(const dl::Ref<dl::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

}  // namespace

// The range is tested before the cast, since -1 would turn into a huge index. The result points at
// the field itself, so changes made through it are changes to the component.
MissionObjects* MissionManager::group(int mission) {
    if (mission < 0 || mission >= MissionCount) return nullptr;
    return &(this->*kGroups<MissionObjects MissionManager::*>[static_cast<std::size_t>(mission)]);
}

void MissionManager::start() { FindPlayer(); }

// The car is looked up by its tags, again in later frames while it is missing.
void MissionManager::FindPlayer() {
    if (!Player) Player = dl::find_with_tag(Tags::Player);
    if (!Center)
        if (dl::GameObject* c = dl::find_with_tag(Tags::CenterofMass)) Center = &c->transform();
}

void MissionManager::update() {
    FindPlayer();
    if (Kilit.empty()) {
        // Without a key the level cannot be kept: nothing is read or written, all stay locked.
        dl::log_once(describe() + ".Kilit", describe() + ".Kilit: no lock key named; the missions' progress is not kept");
        Deger = 0;
    } else {
        // Reset is written before the level is read, so Deger is already 0 in the same frame.
        if (Reset) dl::prefs().set_int(Kilit, 0);
        Deger = dl::prefs().get_int(Kilit);
    }
    // The arrow follows the car in every frame, shown or not; the checkpoint step aims it.
    if (Ok && Center) Ok->transform().set_position(Center->position() + dl::Vec3{0, ArrowHeight, 0});
    KilitKontrolFonksiyon();
    // The countdown runs before the results, so the frame that reaches zero also opens the
    // time-out panel. That clears Gorevde, and the checkpoint step after it then activates
    // nothing.
    ZamanKontrolFonksiyon();
    SonucKontrolFonksiyon();
    CollisionKontrolFonksiyon();
}

void MissionManager::KilitKontrolFonksiyon() {
    // All overlays go on before the opened ones go off, so a lowered level locks missions again
    // without any memory of the last frame. With 12 overlays and level 3, overlays 0 to 2 are
    // hidden and 3 to 11 show.
    for (auto& lock : Kilitler) set_active(lock, true);
    // A level beyond the overlays opens them all, and says once that the scene has too few.
    if (Deger > static_cast<int>(Kilitler.size()))
        dl::log_once(describe() + ".Kilitler#level",
                     describe() + ".Kilitler: lock level " + std::to_string(Deger) + " is beyond the " +
                         std::to_string(Kilitler.size()) + " lock overlays; all of them are hidden");
    for (int i = 0; i < Deger && i < static_cast<int>(Kilitler.size()); ++i) set_active(Kilitler[static_cast<std::size_t>(i)], false);
}

void MissionManager::ZamanKontrolFonksiyon() {
    if (!Gorevde || GorevBitti) return;
    // Clamped at zero: with 0.01 s left and a 0.016 s frame the label reads 00, not a negative
    // number.
    Zaman = std::max(0.0f, Zaman - dl::time().delta());
    if (ZamanYazi) ZamanYazi->text = "Time: 00:" + dl::format_number(Zaman, "00");
}

void MissionManager::SonucKontrolFonksiyon() {
    if (!Gorevde) return;
    show(Sonuc, 0, "Sonuc", GorevBitti);
    if (Zaman <= 0) {
        show(Sonuc, 1, "Sonuc", true);
        // Later frames now return at the top, so the time-out panel stays open until GorevBitir
        // hides it or a new start does.
        Gorevde = false;
    } else {
        show(Sonuc, 1, "Sonuc", false);
    }
}

// Only the current checkpoint of the running mission is active, and the arrow points at it.
void MissionManager::CollisionKontrolFonksiyon() {
    if (!Gorevde || GorevBitti || Zaman <= 0) return;
    MissionObjects* checkpoints = group(Gorev);
    if (!checkpoints) return;
    if (checkpoints->empty()) {
        dl::log_once(describe() + ".Collision#" + std::to_string(Gorev),
                     describe() + ".Collision" + std::to_string(Gorev) + ": mission " + std::to_string(Gorev) +
                         " has no checkpoints; it can only run out of time");
        return;
    }
    const std::string field = "Collision" + std::to_string(Gorev);
    const dl::Ref<dl::GameObject>* current = dl::checked_at(*checkpoints, Nokta, *this, field);
    // Compared by address, so the current checkpoint is not switched off and on within a frame.
    // With four checkpoints and Nokta 2, numbers 0, 1 and 3 go off; with a null current the whole
    // group does.
    for (std::size_t i = 0; i < checkpoints->size(); ++i)
        if (current != &(*checkpoints)[i]) set_active((*checkpoints)[i], false);
    if (!current || !*current) return;
    (*current)->set_active(true);
    if (Ok) Ok->transform().look_at((*current)->transform().position(), dl::Vec3::up());
}

void MissionManager::GorevSec(int HangiGorev) { Gorev = HangiGorev; }

// Also restarts a running mission. Result panels left open are closed by the next result step,
// which finds time left and GorevBitti false.
void MissionManager::GorevBaslat() {
    Zaman = StartTime;
    Nokta = 0;
    Gorevde = true;
    GorevBitti = false;
    set_active(Ok, true);
    if (ZamanYazi) ZamanYazi->set_enabled(true);
    PozisyonResetle();
    GorevKontrolFonksiyon();
}

// The placement rule: the marker's position and yaw; the car's motion is left as it is.
void MissionManager::PozisyonResetle() {
    FindPlayer();
    const dl::Ref<dl::GameObject>* marker = dl::checked_at(Pozisyonlar, Gorev, *this, "Pozisyonlar");
    // Without a marker or a car the placement is skipped, but the mission still starts.
    if (!marker || !*marker || !Player) return;
    Player->transform().set_position((*marker)->transform().position());
    Player->transform().set_euler_angles({0, (*marker)->transform().euler_angles().y, 0});
}

void MissionManager::GorevKontrolFonksiyon() {
    // Every root goes off first, so that of a mission picked earlier does not stay open beside the
    // new one.
    for (auto& root : Gorevler) set_active(root, false);
    show(Gorevler, Gorev, "Gorevler", true);
}

// Clearing Gorevde stops the result step, so both panels have to be hidden here.
void MissionManager::GorevBitir() {
    Zaman = StartTime;
    Nokta = 0;
    Gorevde = false;
    GorevBitti = true;
    set_active(Ok, false);
    if (ZamanYazi) ZamanYazi->set_enabled(false);
    show(Sonuc, 0, "Sonuc", false);
    show(Sonuc, 1, "Sonuc", false);
    show(Gorevler, Gorev, "Gorevler", false);
}

void MissionManager::show(MissionObjects& list, int index, const char* field, bool on) {
    if (auto* object = dl::checked_at(list, index, *this, field)) set_active(*object, on);
}

DL_COMPONENT(MissionManager) {
    DL_REGISTER_FIELDS(MISSION_MANAGER_FIELDS);
    t.op("GorevSec", &MissionManager::GorevSec);
    t.op("GorevBaslat", &MissionManager::GorevBaslat);
    t.op("GorevBitir", &MissionManager::GorevBitir);
}
