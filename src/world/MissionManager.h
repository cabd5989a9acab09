#pragma once
// The level's timed checkpoint missions, on the object tagged "MissionManager". The mission panel
// picks one of up to twelve missions (GorevSec) and starts it (GorevBaslat): the car goes to the
// mission's start marker, a 60 s countdown runs, the arrow above the car points at the current
// checkpoint and every checkpoint passed adds 5 s (CollisionDetection). The finish shows the
// success panel and raises the saved lock level; running out of time opens the time-out panel.
// Every frame the lock overlays of the still locked missions are shown.
//
// Frame step, in order: lock level, arrow position, lock overlays, countdown, results, checkpoints.
#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Text.h"

using MissionObjects = std::vector<dl::Ref<dl::GameObject>>;

#define MISSION_MANAGER_FIELDS(FIELD)                                                        \
    FIELD(MissionObjects, Kilitler)    /* lock overlays; i hidden while i < the lock level */ \
    FIELD(MissionObjects, Gorevler)    /* one root per mission number */                     \
    FIELD(int, Deger, 0)               /* the lock level, read from Kilit every frame */      \
    FIELD(std::string, Kilit)          /* name of the key holding the lock level */           \
    FIELD(bool, Reset, false)          /* while set, the lock key is written 0 every frame */ \
    FIELD(MissionObjects, Sonuc)       /* [0] success panel, [1] time-out panel */            \
    FIELD(MissionObjects, Pozisyonlar) /* start markers by mission number */                  \
    FIELD(dl::Ref<dl::GameObject>, Ok) /* the arrow above the car */                         \
    FIELD(dl::Ref<dl::Text>, ZamanYazi) /* the countdown label */                            \
    FIELD(float, Zaman, 0)             /* seconds left */                                    \
    FIELD(int, Nokta, 0)               /* current checkpoint within the mission's group */   \
    FIELD(bool, Gorevde, false)        /* a mission is running */                            \
    FIELD(bool, GorevBitti, false)     /* the running mission has reached its finish */      \
    FIELD(MissionObjects, Collision0)                                                        \
    FIELD(MissionObjects, Collision1)                                                        \
    FIELD(MissionObjects, Collision2)                                                        \
    FIELD(MissionObjects, Collision3)                                                        \
    FIELD(MissionObjects, Collision4)                                                        \
    FIELD(MissionObjects, Collision5)                                                        \
    FIELD(MissionObjects, Collision6)                                                        \
    FIELD(MissionObjects, Collision7)                                                        \
    FIELD(MissionObjects, Collision8)                                                        \
    FIELD(MissionObjects, Collision9)                                                        \
    FIELD(MissionObjects, Collision10)                                                       \
    FIELD(MissionObjects, Collision11)

class MissionManager final : public dl::Behaviour {
public:
    // Every mission starts with this much time; each checkpoint passed adds CheckpointBonus.
    static constexpr float StartTime = 60;
    static constexpr float CheckpointBonus = 5;
    // The arrow hovers this high above the car's centre-of-mass marker.
    static constexpr float ArrowHeight = 3.2f;
    static constexpr int MissionCount = 12;

    DL_FIELDS(MISSION_MANAGER_FIELDS)

    // Buttons of the mission panel and the result panels.
    void GorevSec(int HangiGorev);
    void GorevBaslat();
    void GorevBitir();

    void start() override;
    void update() override;

    // The selected mission number (for the console and tests).
    int selected() const { return Gorev; }
    // Checkpoint group N (Collision0 ... Collision11), or nullptr outside 0..11.
    MissionObjects* group(int mission);

private:
    void FindPlayer();
    void KilitKontrolFonksiyon();
    void ZamanKontrolFonksiyon();
    void SonucKontrolFonksiyon();
    void CollisionKontrolFonksiyon();
    void PozisyonResetle();
    void GorevKontrolFonksiyon();
    void show(MissionObjects& list, int index, const char* field, bool on);

    int Gorev = 0;
    dl::Ref<dl::GameObject> Player;
    dl::Ref<dl::Transform> Center;
};
