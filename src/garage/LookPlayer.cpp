#include "garage/LookPlayer.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Registry.h"
#include "data/ContractNames.h"

void LookPlayer::FindPlayer() {
    dl::GameObject* go = dl::find_with_tag(Tags::Player);
    Player = go ? dl::Ref<dl::Transform>(&go->transform()) : dl::Ref<dl::Transform>();
}

void LookPlayer::start() { FindPlayer(); }

void LookPlayer::update() {
    // Looked up again while missing, as every reference by tag is.
    if (!Player) FindPlayer();
    if (auto* target = Player.get()) transform().look_at(target->position(), dl::Vec3::up());
}

DL_COMPONENT(LookPlayer) {}
