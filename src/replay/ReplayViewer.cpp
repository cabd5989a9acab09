#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameObject.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "input/KeyNames.h"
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

void ReplayViewer::PlaceTrackside(const dl::Transform& car) {
    const dl::Vec3 at = car.position();
    dl::Vec3 heading = car.forward();
    if (auto* body = car.game_object().get_component<dl::RigidBody>(); body && body->velocity().length() > 3)
        heading = body->velocity().normalized();
    heading.y = 0;
    heading = heading.length() > 1e-3f ? heading.normalized() : dl::Vec3::forward();
    // A new spot once the car has gone well past the old one or too far from it.
    const dl::Vec3 to_spot = Spot - at;
    const bool passed = dl::dot(to_spot, heading) < -TracksideAhead * 0.6f;
    if (!HasSpot || passed || to_spot.length() > TracksideAhead * 1.8f) {
        const dl::Vec3 side = dl::cross(dl::Vec3::up(), heading).normalized();
        const float flip = (static_cast<int>(std::floor(at.x + at.z)) % 2 == 0) ? 1.0f : -1.0f;
        Spot = at + heading * TracksideAhead + side * (TracksideSide * flip) + dl::Vec3{0, 3.5f, 0};
        HasSpot = true;
    }
    auto& me = transform();
    me.set_position(Spot);
    me.look_at(at + dl::Vec3{0, 0.6f, 0});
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
