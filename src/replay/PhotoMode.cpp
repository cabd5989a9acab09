#include "replay/PhotoMode.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Time.h"
#include "data/ContractNames.h"
#include "input/Input.h"
#include "playback/Replays.h"
#include "replay/ReplayWords.h"
#include "render/Camera.h"
#include "render/Screenshot.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

std::filesystem::path photo_name(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[48];
    std::strftime(buf, sizeof buf, "photo-%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / (std::string(buf) + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
        file = folder / (std::string(buf) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace

void PhotoMode::start() {
    // The game stands still: no fixed step runs and frame steps see no time pass.
    ScaleBefore = dl::time().time_scale;
    dl::set_time_scale(0);
    // Every interface but our own hides: the canvases stop drawing, their components keep
    // their state (the touch controls, the dashboard, the ads).
    for (const auto& o : dl::active_scene().objects()) {
        auto* canvas = o->get_component<dl::Canvas>();
        if (!canvas || !canvas->enabled() || o->transform().is_child_of(transform())) continue;
        canvas->set_enabled(false);
        Hidden.emplace_back(canvas);
    }
    Player = dl::find_with_tag(Tags::Player);
    if (Player) Yaw = Player->transform().euler_angles().y + 200;
    // F12 is ours while the photo mode is open.
    dl::screenshot_key_taken() = true;
    if (Kamera) Kamera->field_of_view = FieldOfView;
}

void PhotoMode::Fly(float dt) {
    const dl::Input& in = dl::input();
    auto axis = [&](const char* plus, const char* minus) {
        return (in.key(plus) ? 1.0f : 0.0f) - (in.key(minus) ? 1.0f : 0.0f);
    };
    Yaw += axis("Right", "Left") * 70 * dt;
    Pitch = std::clamp(Pitch + axis("Up", "Down") * 45 * dt, -5.0f, 80.0f);
    Distance = std::clamp(Distance - in.axis_raw("Mouse ScrollWheel") * 10 + axis("-", "=") * 6 * dt, 1.5f, 40.0f);
    FieldOfView = std::clamp(FieldOfView + axis("X", "Z") * 25 * dt, kMinFov, kMaxFov);
    Tilt = std::clamp(Tilt + axis("R", "F") * 30 * dt, -kMaxTilt, kMaxTilt);
    // The point looked at moves over the ground as the camera faces.
    const float y = Yaw * 0.0174533f;
    const dl::Vec3 ahead{-std::sin(y), 0, -std::cos(y)};
    const dl::Vec3 right{std::cos(y), 0, -std::sin(y)} ;
    Offset = Offset + (ahead * axis("W", "S") + right * axis("D", "A")) * (6 * dt) + dl::Vec3{0, axis("E", "Q") * 3 * dt, 0};
    const float limit = 30;
    Offset = {std::clamp(Offset.x, -limit, limit), std::clamp(Offset.y, -2.0f, 10.0f), std::clamp(Offset.z, -limit, limit)};
}

void PhotoMode::update() {
    const dl::Input& in = dl::input();
    if (PhotoPending > 0 && --PhotoPending == 0) TakePhoto();
    if (in.key_down("Escape")) {
        Done();
        return;
    }
    if (in.key_down("F12") || in.key_down("P")) SavePhoto();
    // Time stands still in the game, not for the camera.
    // A slow frame does not throw the camera far.
    Fly(std::min(dl::time().unscaled_delta, 1 / 30.0f));
}

void PhotoMode::late_update() {
    if (!Player) Player = dl::find_with_tag(Tags::Player);
    if (!Player || !Kamera) return;
    const dl::Vec3 target = Player->transform().position() + dl::Vec3{0, 0.7f, 0} + Offset;
    const float y = Yaw * 0.0174533f, p = Pitch * 0.0174533f;
    const dl::Vec3 from = target + dl::Vec3{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)} * Distance;
    auto& me = transform();
    me.set_position(from);
    me.look_at(target);
    me.rotate(dl::Vec3{0, 0, Tilt});
    Kamera->field_of_view = FieldOfView;
}

void PhotoMode::SavePhoto() {
    if (PhotoPending > 0) return;
    // This frame still draws the labels; the next one does not, and the picture is of that one.
    if (Controls) Controls->set_active(false);
    PhotoPending = 2;
}

void PhotoMode::TakePhoto() {
    auto* replays = dl::playback::replays();
    std::string shown;
    if (!replays || replays->data_dir().empty()) {
        shown = replay_words().PhotosNeedDataFolder;
    } else {
        const auto folder = replays->data_dir() / "photos";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const auto file = photo_name(folder);
        std::string error;
        if (!ec && dl::take_screenshot(file.string(), error)) {
            LastPhoto = file.string();
            shown = replay_words().PhotoSaved + LastPhoto;
        } else {
            shown = replay_words().PhotoNotSaved + (ec ? folder.string() + ": " + ec.message() : error);
        }
    }
    dl::log_line("photo mode: " + shown);
    if (Controls) Controls->set_active(true);
    if (Hint) Hint->text = shown;
}

void PhotoMode::Done() {
    if (!Restored) {
        Restored = true;
        // A writer that changed the time scale meanwhile wins, as with the pause menu.
        if (dl::time().time_scale == 0) dl::set_time_scale(ScaleBefore);
        ShowInterface();
        dl::screenshot_key_taken() = false;
    }
    dl::destroy(game_object());
}

void PhotoMode::on_destroy() {
    if (!Restored) {
        Restored = true;
        ShowInterface();
        dl::screenshot_key_taken() = false;
    }
}

void PhotoMode::ShowInterface() {
    for (auto& canvas : Hidden)
        if (canvas) canvas->set_enabled(true);
    Hidden.clear();
}

DL_COMPONENT(PhotoMode) {
    DL_REGISTER_FIELDS(PHOTO_MODE_FIELDS);
    t.op("SavePhoto", &PhotoMode::SavePhoto);
    t.op("Done", &PhotoMode::Done);
}
