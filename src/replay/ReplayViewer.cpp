#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "input/KeyNames.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "playback/Replays.h"
#include "render/Camera.h"
#include "ui/Text.h"

namespace {

const char* camera_name(int mode) {
    switch (static_cast<ReplayCamera>(mode)) {
        case ReplayCamera::Chase: return "CHASE";
        case ReplayCamera::Orbit: return "ORBIT";
        case ReplayCamera::Bumper: return "BUMPER";
        case ReplayCamera::Trackside: return "TRACKSIDE";
    }
    return "";
}

std::string clock_text(double seconds) {
    const int s = static_cast<int>(std::max(0.0, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

void ReplayViewer::NextCamera() {
    Mode = (std::clamp(Mode, 0, kCameras - 1) + 1) % kCameras;
    HasSpot = false;
}

void ReplayViewer::update() {
    auto* replays = dl::playback::replays();
    if (!replays) return;
    for (const auto& key : replays->take_viewer_keys())
        if (dl::same_key_name(key, "C")) NextCamera();
    if (Label) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "x%g", static_cast<double>(replays->speed()));
        Label->text = std::string("REPLAY  ") + clock_text(replays->position_seconds()) + " / " +
                      clock_text(replays->length_seconds()) + "  " + speed + "  " + camera_name(Mode) +
                      (replays->mode() == dl::playback::Replays::Mode::Finished ? "  END" : "") +
                      "\nSpace pause   Left/Right seek   Up/Down speed   C camera   Esc back";
    }
}

bool ReplayViewer::Sees(dl::Vec3 from, dl::Vec3 to) const {
    const dl::Vec3 d = to - from;
    const float len = d.length();
    if (len < 1e-3f) return true;
    // The car itself does not block the view of the car.
    const dl::RigidBody* body = Player ? Player->get_component<dl::RigidBody>() : nullptr;
    dl::RaycastHit hit;
    return !dl::raycast(game_object().scene(), from, d * (1 / len), len - 0.5f, hit, body);
}

void ReplayViewer::PlaceTrackside(const dl::Transform& car) {
    const dl::Vec3 at = car.position() + dl::Vec3{0, 0.6f, 0};
    dl::Vec3 heading = car.forward();
    if (auto* body = car.game_object().get_component<dl::RigidBody>(); body && body->velocity().length() > 3)
        heading = body->velocity().normalized();
    heading.y = 0;
    heading = heading.length() > 1e-3f ? heading.normalized() : dl::Vec3::forward();
    if (Trail.empty() || (Trail.back() - at).length() > 2) {
        Trail.push_back(at);
        if (Trail.size() > 64) Trail.erase(Trail.begin());
    }
    // A new spot once the car has gone well past the old one, too far from it, or out of its sight.
    const dl::Vec3 to_spot = Spot - at;
    const bool passed = dl::dot(to_spot, heading) < -TracksideAhead * 0.6f;
    if (!HasSpot || passed || to_spot.length() > TracksideAhead * 1.8f || !Sees(Spot, at)) {
        const dl::Vec3 side = dl::cross(dl::Vec3::up(), heading).normalized();
        const dl::Vec3 up{0, 3.0f, 0};
        // Beside the road ahead, where the car can be seen coming from and the camera stands in
        // the open; else beside a place the car has just been.
        std::vector<dl::Vec3> spots;
        for (float ahead : {TracksideAhead, TracksideAhead * 0.6f, TracksideAhead * 0.3f})
            for (float flip : {1.0f, -1.0f})
                for (float off : {TracksideSide, TracksideSide * 0.4f}) spots.push_back(at + heading * ahead + side * (off * flip) + up);
        for (auto it = Trail.rbegin(); it != Trail.rend(); ++it)
            if ((*it - at).length() > 12) spots.push_back(*it + side * 2.5f + up);
        HasSpot = false;
        for (const dl::Vec3& s : spots) {
            if (Sees(s, at) && Sees(at, s)) {
                Spot = s;
                HasSpot = true;
                break;
            }
        }
        if (!HasSpot) Spot = at - heading * 8 + up;
        HasSpot = true;
    }
    auto& me = transform();
    me.set_position(Spot);
    me.look_at(at);
    // Zooms in as the car gets further away, as a TV camera does.
    const float d = std::max(1.0f, (Spot - at).length());
    Kamera->field_of_view = std::clamp(2.0f * std::atan(7.0f / d) * 57.29578f, 14.0f, 60.0f);
}

void ReplayViewer::late_update() {
    if (!Player) Player = dl::find_with_tag(Tags::Player);
    if (!Kamera) return;
    const bool own = Player && Mode != static_cast<int>(ReplayCamera::Chase);
    if (Kamera->enabled() != own) Kamera->set_enabled(own);
    if (!own) return;
    const dl::Transform& car = Player->transform();
    auto& me = transform();
    switch (static_cast<ReplayCamera>(Mode)) {
        case ReplayCamera::Orbit: {
            OrbitAngle += 18.0f * dl::time().unscaled_delta;
            const float a = OrbitAngle * 0.0174533f;
            me.set_position(car.position() + dl::Vec3{std::sin(a) * OrbitDistance, 2.4f, std::cos(a) * OrbitDistance});
            me.look_at(car.position() + dl::Vec3{0, 0.6f, 0});
            Kamera->field_of_view = 55;
            break;
        }
        case ReplayCamera::Bumper:
            me.set_position(car.transform_point({0, 0.75f, 2.4f}));
            me.set_rotation(car.rotation());
            Kamera->field_of_view = 70;
            break;
        case ReplayCamera::Trackside: PlaceTrackside(car); break;
        case ReplayCamera::Chase: break;
    }
}

DL_COMPONENT(ReplayViewer) {
    DL_REGISTER_FIELDS(REPLAY_VIEWER_FIELDS);
    t.op("NextCamera", &ReplayViewer::NextCamera);
}
