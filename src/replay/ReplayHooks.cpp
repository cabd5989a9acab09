// What the replays need of the game: the ad director's fuel countdown lives across maps, so a
// replay keeps it and puts it back; a replay's scene gets the viewer, any other the recorder of
// its last minutes; a map with missions gets the mission ghost.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "data/ContractNames.h"
#include "flow/Showing.h"
#include "playback/Replays.h"
#include "replay/ReplayRecorder.h"

namespace {

Showing* fuel_director() {
    dl::GameObject* admob = dl::find_object(ObjectNames::Admob);
    return admob ? admob->get_component<Showing>() : nullptr;
}

[[maybe_unused]] const bool kFuelKept = dl::playback::register_state_hook({
    "Showing",
    [](dl::Scene&) -> std::vector<float> {
        Showing* s = fuel_director();
        if (!s) return {};
        return {s->Second, s->saniye()};
    },
    [](dl::Scene&, const std::vector<float>& v) {
        Showing* s = fuel_director();
        if (!s || v.size() != 2) return;
        s->Second = v[0];
        s->set_saniye(v[1]);
    },
});

void add(const char* template_name) {
    try {
        dl::engine().instantiate(template_name, {}, {});
    } catch (const std::exception& e) {
        dl::log_line(std::string("replay: ") + e.what());
    }
}

[[maybe_unused]] const bool kSceneHooked = dl::playback::register_scene_hook([](dl::Scene& scene, bool replaying) {
    if (replaying) add("replay/ReplayViewer");
    else scene.create_object("ReplayRecorder").add_component<ReplayRecorder>();
    if (dl::find_with_tag(Tags::MissionManager)) add("replay/Ghost");
});

}  // namespace
