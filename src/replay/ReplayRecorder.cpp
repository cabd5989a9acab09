#include "replay/ReplayRecorder.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "vehicle/CarPhysics.h"
#include "world/Artificial.h"
#include "world/ArtificialPolis.h"

void ReplayRecorder::Gather() {
    dl::GameObject* player = dl::find_with_tag(Tags::Player);
    CarPhysics* car = player ? player->get_component<CarPhysics>() : nullptr;
    if (!car) return;
    Parts.clear();
    Parts.emplace_back(&player->transform());
    // The body's lean, the wheels shown on the road and the steering wheel inside.
    if (car->Chassis) Parts.emplace_back(&car->Chassis->transform());
    for (const auto& wheel : car->WheelsTransforms)
        if (wheel) Parts.push_back(wheel);
    if (car->SteeringWheeling) Parts.emplace_back(&car->SteeringWheeling->transform());
    for (const auto& o : game_object().scene().objects())
        if (o->get_component<Artificial>() || o->get_component<ArtificialPolis>()) Parts.emplace_back(&o->transform());
    Ring = std::make_unique<PoseRing>(Parts.size(), KeepSeconds, SampleSeconds > 0 ? SampleSeconds : 1 / 30.0);
}

void ReplayRecorder::Capture(std::vector<TrackedPose>& out) const {
    out.resize(Parts.size());
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        // A part that is gone keeps the pose it had last.
        if (const dl::Transform* t = Parts[i].get()) out[i] = {t->position(), t->rotation()};
    }
}

void ReplayRecorder::late_update() {
    if (!Ring) Gather();
    if (!Ring) return;
    // Driving time: only frames in which the game moved on count.
    if (dl::time().frame_delta <= 0) return;
    Driven += dl::time().unscaled_delta;
    if (!Ring->due(Driven)) return;
    Capture(Scratch);
    Ring->add(Driven, Scratch);
}

void ReplayRecorder::SampleNow() {
    if (!Ring) Gather();
    if (!Ring) return;
    Capture(Scratch);
    // Just after the newest sample, so it does not replace a whole step of driving.
    Ring->add(Ring->empty() ? Driven : std::max(Driven, Ring->newest() + 1e-3), Scratch);
}

DL_COMPONENT(ReplayRecorder) {
    DL_REGISTER_FIELDS(REPLAY_RECORDER_FIELDS);
}
