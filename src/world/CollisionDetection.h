#pragma once
// A mission checkpoint's trigger. When the car's detector object "Uper" drives in while a mission
// runs, the checkpoint named by Puan becomes current, the clock gains 5 s and the checkpoint sound
// plays. On the mission's finish it also raises the lock level to Deger (never lowers it), plays
// the finish sound and marks the mission finished. A finish may also open garage levels: a key
// named in Seviye is raised to SeviyeDeger the same way (City's last mission names "TaskLock").
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/Ref.h"
#include "world/MissionManager.h"

using CheckpointSounds = std::vector<dl::Ref<dl::AudioSource>>;

#define COLLISION_DETECTION_FIELDS(FIELD)                                                    \
    FIELD(dl::Ref<MissionManager>, Manager)                                                  \
    FIELD(CheckpointSounds, Audio)   /* [0] checkpoint, [1] finish */                        \
    FIELD(int, Deger, 0)             /* finish only: the lock level finishing grants */      \
    FIELD(int, Puan, 0)              /* the checkpoint current after this one */             \
    FIELD(bool, GorevBitti, false)   /* this is the mission's finish */                      \
    FIELD(std::string, Seviye)       /* finish only: a further key to raise, or empty */     \
    FIELD(int, SeviyeDeger, 0)       /* the value that key is raised to */

class CollisionDetection final : public dl::Behaviour {
public:
    DL_FIELDS(COLLISION_DETECTION_FIELDS)

    void on_trigger_enter(dl::Collider& Other) override;

private:
    void play(std::size_t sound);
};
