#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "input/KeyNames.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "playback/Replays.h"
#include "render/Camera.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWords.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/UiBinding.h"
#include "ui/UiRect.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

using dl::playback::Replays;

std::string clock_text(double seconds) {
    const int s = static_cast<int>(std::max(0.0, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

ReplayRecorder* find_recorder(const dl::Scene& scene) {
    for (const auto& o : scene.objects())
        if (auto* r = o->get_component<ReplayRecorder>(); r && r->ring() && !r->ring()->empty()) return r;
    return nullptr;
}

}  // namespace

// ---- opening and closing ----

void ReplayViewer::awake() {
    Replays* replays = dl::playback::replays();
    InPlace = !replays || !replays->playing();
    if (InPlace) Open();
    else replays->set_viewer_taps(this, [this](dl::Vec2 at) { Tap(at); });
}

// Everything that can change while the viewer shows the kept minutes is written down now and
// put back by Restore, before the game runs another step.
void ReplayViewer::Open() {
    Recorder = find_recorder(game_object().scene());
    if (!Recorder) {
        dl::log_line("replay: nothing kept to watch on this map");
        Restored = true;
        dl::destroy(game_object());
        return;
    }
    Recorder->SampleNow();
    for (const auto& part : Recorder->parts())
        if (dl::Transform* t = part.get()) Saved.push_back({part, t->local_position(), t->local_rotation()});
    ScaleBefore = dl::time().time_scale;
    dl::set_time_scale(0);
    if (Replays* replays = dl::playback::replays()) {
        replays->set_watching(true);
        replays->set_watch_drawing(
            [this] {
                ShowRecorded();
                PlaceCamera();
            },
            [this] { PutBack(); });
    }
    Clock = 0;
    Mode = static_cast<int>(ReplayCamera::Chase);
}

void ReplayViewer::start() {
    if (!InPlace || Restored) return;
    // Every interface but our own hides (the pause menu included); each keeps its state.
    for (const auto& o : dl::active_scene().objects()) {
        auto* canvas = o->get_component<dl::Canvas>();
        if (!canvas || !canvas->enabled() || o->transform().is_child_of(transform())) continue;
        canvas->set_enabled(false);
        Hidden.emplace_back(canvas);
    }
}

// Parents and children alike take back their own local pose: bit for bit what the physics
// last saw, so the bodies keep their speed.
void ReplayViewer::PutBack() {
    for (const SavedPart& s : Saved) {
        if (dl::Transform* t = s.Part.get()) {
            t->set_local_position(s.LocalPosition);
            t->set_local_rotation(s.LocalRotation);
        }
    }
}

void ReplayViewer::Restore() {
    if (Restored) return;
    Restored = true;
    PutBack();
    for (auto& canvas : Hidden)
        if (canvas) canvas->set_enabled(true);
    Hidden.clear();
    if (dl::time().time_scale == 0) dl::set_time_scale(ScaleBefore);
    if (Replays* replays = dl::playback::replays()) replays->set_watching(false);
}

void ReplayViewer::Close() {
    if (!InPlace) {
        if (Replays* replays = dl::playback::replays()) replays->leave();
        return;
    }
    Restore();
    dl::destroy(game_object());
}

void ReplayViewer::on_destroy() {
    if (InPlace) Restore();
    else if (Replays* replays = dl::playback::replays()) replays->clear_viewer_taps(this);
    for (auto& canvas : Undrawn)
        if (canvas) canvas->set_drawn(true);
    Undrawn.clear();
}

// Checked every frame: panels of the game switch their canvases on as the drive goes.
void ReplayViewer::UndrawOthers() {
    for (dl::Canvas* canvas : dl::Canvas::enabled_canvases()) {
        if (!canvas->drawn() || &canvas->game_object().scene() != &game_object().scene() ||
            canvas->transform().is_child_of(transform()))
            continue;
        canvas->set_drawn(false);
        Undrawn.emplace_back(canvas);
    }
}

// ---- controls ----

double ReplayViewer::length_seconds() const {
    if (!InPlace) {
        const Replays* r = dl::playback::replays();
        return r ? r->length_seconds() : 0;
    }
    const PoseRing* ring = Recorder ? Recorder->ring() : nullptr;
    return ring && !ring->empty() ? ring->newest() - ring->oldest() : 0;
}

double ReplayViewer::position_seconds() const {
    if (!InPlace) {
        const Replays* r = dl::playback::replays();
        return r ? r->position_seconds() : 0;
    }
    return Clock;
}

float ReplayViewer::speed() const {
    if (!InPlace) {
        const Replays* r = dl::playback::replays();
        return r ? r->speed() : 1;
    }
    return Speed;
}

bool ReplayViewer::paused() const {
    if (!InPlace) {
        const Replays* r = dl::playback::replays();
        return r && r->paused();
    }
    return Paused;
}

bool ReplayViewer::finished() const {
    if (!InPlace) {
        const Replays* r = dl::playback::replays();
        return r && r->mode() == Replays::Mode::Finished;
    }
    return Clock >= length_seconds();
}

void ReplayViewer::NextCamera() {
    Mode = (std::clamp(Mode, 0, kCameras - 1) + 1) % kCameras;
    HasSpot = false;
    HasChase = false;
}

void ReplayViewer::TogglePause() {
    if (!InPlace) {
        if (Replays* r = dl::playback::replays()) r->set_paused(!r->paused());
        return;
    }
    // Play at the end starts again from the beginning.
    if (Paused && finished()) Clock = 0;
    Paused = !Paused;
}

void ReplayViewer::Faster() {
    if (!InPlace) {
        if (Replays* r = dl::playback::replays()) r->set_speed(r->speed() * 2);
        return;
    }
    Speed = std::clamp(Speed * 2, Replays::kMinSpeed, Replays::kMaxSpeed);
}

void ReplayViewer::Slower() {
    if (!InPlace) {
        if (Replays* r = dl::playback::replays()) r->set_speed(r->speed() / 2);
        return;
    }
    Speed = std::clamp(Speed / 2, Replays::kMinSpeed, Replays::kMaxSpeed);
}

void ReplayViewer::SeekTo(double seconds) {
    const double to = std::clamp(seconds, 0.0, length_seconds());
    if (!InPlace) {
        if (Replays* r = dl::playback::replays()) r->seek(to);
        return;
    }
    Clock = to;
    HasSpot = false;
}

void ReplayViewer::Back() { SeekTo(position_seconds() - kSeekStep); }
void ReplayViewer::On() { SeekTo(position_seconds() + kSeekStep); }

void ReplayViewer::ScrubTo(float share) {
    const double to = static_cast<double>(std::clamp(share, 0.0f, 1.0f)) * length_seconds();
    // The bar follows the replay; its own echo of that is no jump (a replay run again would
    // start over for the hair it lags behind).
    if (std::abs(to - position_seconds()) < 0.25) return;
    SeekTo(to);
}

void ReplayViewer::Key(const std::string& key) {
    if (dl::same_key_name(key, "C")) {
        NextCamera();
    } else if (!InPlace) {
        return;  // the replay player answers the rest itself
    } else if (dl::same_key_name(key, "Space")) {
        TogglePause();
    } else if (dl::same_key_name(key, "Left")) {
        Back();
    } else if (dl::same_key_name(key, "Right")) {
        On();
    } else if (dl::same_key_name(key, "Up")) {
        Faster();
    } else if (dl::same_key_name(key, "Down")) {
        Slower();
    } else if (dl::same_key_name(key, "Escape")) {
        Close();
    }
}

void ReplayViewer::Tap(dl::Vec2 at) {
    if (Scrub)
        if (const auto* rect = Scrub->get_component<dl::UiRect>(); rect && rect->contains_window_point(at)) {
            const float width = rect->rect_size().x;
            if (width > 0) ScrubTo(rect->window_to_local(at).x / width);
            return;
        }
    for (dl::Button* button : game_object().get_components_in_children<dl::Button>()) {
        const auto* rect = button->get_component<dl::UiRect>();
        if (button->interactable && rect && rect->contains_window_point(at)) {
            dl::invoke_bindings(button->on_click, *button, "on_click");
            return;
        }
    }
}

void ReplayViewer::update() {
    Replays* replays = dl::playback::replays();
    if (replays)
        for (const auto& key : replays->take_viewer_keys()) {
            Key(key);
            if (Restored) return;
        }
    // A drive run again keeps the player's fingers from the interface; the viewer's buttons
    // answer where they let go (those that came before the viewer, here).
    if (replays && !InPlace) {
        for (const dl::Vec2 at : replays->take_viewer_taps()) Tap(at);
        UndrawOthers();
    }
    if (InPlace && !Paused) Clock = std::min(Clock + static_cast<double>(dl::time().unscaled_delta * Speed), length_seconds());
    const ReplayWords& w = replay_words();
    const double length = length_seconds();
    if (Scrub) Scrub->value = length > 0 ? static_cast<float>(std::clamp(position_seconds() / length, 0.0, 1.0)) : 0;
    if (Label) {
        char speed_text[16];
        std::snprintf(speed_text, sizeof speed_text, "x%g", static_cast<double>(speed()));
        std::string state = finished() ? std::string("  ") + w.End : paused() ? std::string("  ") + w.Paused : "";
        Label->text = std::string(w.Replay) + "  " + clock_text(position_seconds()) + " / " + clock_text(length) + "  " +
                      speed_text + "  " + w.Cameras[std::clamp(Mode, 0, kCameras - 1)] + state;
    }
    if (Hint) Hint->text = w.Keys;
}

// ---- showing ----

void ReplayViewer::ShowRecorded() {
    const PoseRing* ring = Recorder ? Recorder->ring() : nullptr;
    if (!ring || ring->empty()) return;
    static thread_local std::vector<TrackedPose> poses;
    ring->poses_at(ring->oldest() + Clock, poses);
    const auto& parts = Recorder->parts();
    for (std::size_t i = 0; i < parts.size() && i < poses.size(); ++i) {
        if (dl::Transform* t = parts[i].get()) {
            t->set_position(poses[i].Position);
            t->set_rotation(poses[i].Rotation);
        }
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

void ReplayViewer::PlaceChase(const dl::Transform& car) {
    // Behind the car along its heading, easing after it as the game's own camera does.
    dl::Vec3 back = car.forward() * -1.0f;
    back.y = 0;
    back = back.length() > 1e-3f ? back.normalized() : dl::Vec3{0, 0, -1};
    const dl::Vec3 at = car.position() + dl::Vec3{0, 0.8f, 0};
    const dl::Vec3 want = at + back * 6.0f + dl::Vec3{0, 1.6f, 0};
    auto& me = transform();
    const float k = HasChase ? std::clamp(6.0f * dl::time().unscaled_delta * Speed, 0.0f, 1.0f) : 1.0f;
    HasChase = true;
    me.set_position(me.position() + (want - me.position()) * k);
    me.look_at(at);
    Kamera->field_of_view = 55;
}

void ReplayViewer::PlaceTrackside(const dl::Transform& car) {
    const dl::Vec3 at = car.position() + dl::Vec3{0, 0.6f, 0};
    dl::Vec3 heading = car.forward();
    if (auto* body = car.game_object().get_component<dl::RigidBody>(); !InPlace && body && body->velocity().length() > 3)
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
    // In place the camera follows the shown car, placed just before the drawing.
    if (!InPlace) PlaceCamera();
}

void ReplayViewer::PlaceCamera() {
    if (!Player) Player = dl::find_with_tag(Tags::Player);
    if (!Kamera) return;
    // A drive run again keeps the game's own chase camera; in place the game stands still and
    // so does its camera, so the viewer chases the car itself.
    const bool own = Player && (InPlace || Mode != static_cast<int>(ReplayCamera::Chase));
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
        case ReplayCamera::Chase: PlaceChase(car); break;
    }
}

DL_COMPONENT(ReplayViewer) {
    DL_REGISTER_FIELDS(REPLAY_VIEWER_FIELDS);
    t.op("NextCamera", &ReplayViewer::NextCamera);
    t.op("TogglePause", &ReplayViewer::TogglePause);
    t.op("Faster", &ReplayViewer::Faster);
    t.op("Slower", &ReplayViewer::Slower);
    t.op("Back", &ReplayViewer::Back);
    t.op("On", &ReplayViewer::On);
    t.op("ScrubTo", &ReplayViewer::ScrubTo);
    t.op("Close", &ReplayViewer::Close);
}
