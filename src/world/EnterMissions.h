#pragma once
// A mission entry point: the car's detector "Uper" driving in opens the mission panel. The panel's
// own buttons close it.
#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#define ENTER_MISSIONS_FIELDS(FIELD) FIELD(dl::Ref<dl::GameObject>, Paneling) /* the mission panel */

class EnterMissions final : public dl::Behaviour {
public:
    DL_FIELDS(ENTER_MISSIONS_FIELDS)

    void on_trigger_enter(dl::Collider& Other) override;
};
