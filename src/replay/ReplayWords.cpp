/*
 * Holds two constant tables of text and picks one by the saved language each time it is asked, so
 * the viewer, which asks on every update, follows a changed setting.
 */
#include "replay/ReplayWords.h"

#include "data/SavedKeys.h"

namespace {

// Filled by position: swapping two strings still compiles but shows the wrong text. The camera
// names follow ReplayCamera's values, as Mode indexes them.
constexpr ReplayWords kEnglish{
    "REPLAY",
    "END",
    "PAUSED",
    {"CHASE", "ORBIT", "BUMPER", "TRACKSIDE"},
    "Space pause   Left/Right seek   Up/Down speed   C camera   Esc back",
    "Ghost",
    "Replay saved: ",
    "Replay not saved: ",
    "Nothing to save yet",
    "Nothing to watch yet",
    "Replays need a data folder",
    "Photo saved: ",
    "Photo not saved: ",
    "Photos need a data folder",
};

constexpr ReplayWords kTurkish{
    "TEKRAR",
    "SON",
    "DURAKLATILDI",
    {"TAKİP", "ÇEVRE", "TAMPON", "PİST KENARI"},
    "Boşluk duraklat   Sol/Sağ sar   Yukarı/Aşağı hız   C kamera   Esc geri",
    "Hayalet",
    "Tekrar kaydedildi: ",
    "Tekrar kaydedilmedi: ",
    "Henüz kaydedilecek bir sürüş yok",
    "Henüz izlenecek bir sürüş yok",
    "Tekrarlar için bir veri klasörü gerekli",
    "Fotoğraf kaydedildi: ",
    "Fotoğraf kaydedilmedi: ",
    "Fotoğraflar için bir veri klasörü gerekli",
};

}  // namespace

bool replay_in_turkish() { return SavedKeys::read(SavedKeys::Language) == 0; }

// Both tables are static, so the reference stays valid, but one kept keeps its language.
const ReplayWords& replay_words() { return replay_in_turkish() ? kTurkish : kEnglish; }
