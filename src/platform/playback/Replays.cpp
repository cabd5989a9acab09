#include "playback/Replays.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Modules.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "services/Quit.h"

namespace dl::playback {
namespace {

Replays* g_replays = nullptr;

std::vector<StateHook>& state_hooks() {
    static std::vector<StateHook> hooks;
    return hooks;
}
std::vector<std::function<void(Scene&, bool)>>& scene_hooks() {
    static std::vector<std::function<void(Scene&, bool)>> hooks;
    return hooks;
}

}  // namespace

bool register_state_hook(StateHook hook) {
    state_hooks().push_back(std::move(hook));
    return true;
}

bool register_scene_hook(std::function<void(Scene&, bool)> hook) {
    scene_hooks().push_back(std::move(hook));
    return true;
}

Replays* replays() { return g_replays; }

namespace {
FramePlan hold() {
    FramePlan p;
    p.kind = FramePlan::Kind::Hold;
    return p;
}
}  // namespace

Replays::Replays(Engine& engine) : engine_(engine) {
    previous_observer_ = input().observer();
    input().set_observer(this);
    previous_schedule_ = set_frame_schedule([this] { return next_frame(); });
    g_replays = this;
}

Replays::~Replays() {
    if (player_store_ != nullptr) player_store_->make_current();
    sandbox_.reset();
    if (input().observer() == this) input().set_observer(previous_observer_);
    set_frame_schedule(std::move(previous_schedule_));
    if (g_replays == this) g_replays = nullptr;
}

// ---- recording ----

bool Replays::input_event(InputEvent& e) {
    if (mode_ == Mode::Recording) {
        if (!recording_started_ || recorded_seconds_ >= kMaxRecordedSeconds) return true;
        round_event(e);
        writer_.add_event(e);
        return true;
    }
    if (from_tape_) return true;
    // The player's own input while a replay plays: the viewer's keys, nothing for the game.
    if (e.kind == InputEventKind::KeyPress || e.kind == InputEventKind::KeyTap) viewer_key(e.name);
    return false;
}

Replay Replays::recording() {
    Replay r = start_;
    r.tape = writer_.bytes();
    r.frames = writer_.frames();
    return r;
}

void Replays::scene_activating(Scene& scene) {
    if (mode_ == Mode::Starting && scene.name() == replay_.scene) {
        engine_.random().set_state(replay_.random);
        engine_.restore_clock(replay_.clock);
        from_tape_ = true;
        input().restore_carry(replay_.input);
        from_tape_ = false;
        reader_ = std::make_unique<TapeReader>(replay_.tape.data(), replay_.tape.size());
        frame_ready_ = false;
        position_ = 0;
        credit_ = 0;
        mode_ = Mode::Playing;
        return;
    }
    if (mode_ != Mode::Recording) {
        // The replayed drive left its map: it ends here.
        mode_ = Mode::Finished;
        return;
    }
    start_ = Replay{};
    start_.scene = scene.name();
    start_.random = engine_.random().state();
    start_.clock = engine_.time();
    const Vec2 size = input().window_size();
    start_.window_width = static_cast<int>(size.x);
    start_.window_height = static_cast<int>(size.y);
    start_.input = input().carry();
    start_.saved_values = prefs().all_values();
    writer_ = TapeWriter{};
    recorded_seconds_ = 0;
    recording_started_ = true;
}

void Replays::scene_activated(Scene& scene) {
    if (mode_ == Mode::Recording) {
        for (const auto& h : state_hooks()) start_.state.push_back({h.name, h.capture(scene)});
        for (const auto& hook : scene_hooks()) hook(scene, false);
        return;
    }
    if (mode_ != Mode::Playing || position_ != 0) return;
    for (const auto& h : state_hooks())
        for (const auto& s : replay_.state)
            if (s.name == h.name) h.restore(scene, s.values);
    for (const auto& hook : scene_hooks()) hook(scene, true);
}

void Replays::begin_frame(float unscaled_dt) {
    if (mode_ == Mode::Recording) {
        if (!recording_started_ || recorded_seconds_ >= kMaxRecordedSeconds) return;
        writer_.end_frame(unscaled_dt);
        recorded_seconds_ += unscaled_dt;
        return;
    }
    if (mode_ != Mode::Playing || !frame_ready_) return;
    frame_ready_ = false;
    for (const auto& e : frame_.events) feed(e);
    position_ += frame_.dt;
}

// ---- playing ----

// Held frames run none of the game, so the player answers its own keys; the rest go to the
// game's viewer (its cameras).
void Replays::viewer_key(std::string_view key) {
    if (same_key_name(key, "Space")) {
        paused_ = !paused_;
    } else if (same_key_name(key, "Left")) {
        seek(position_ - kSeekStepSeconds);
    } else if (same_key_name(key, "Right")) {
        seek(position_ + kSeekStepSeconds);
    } else if (same_key_name(key, "Up")) {
        set_speed(speed_ * 2);
    } else if (same_key_name(key, "Down")) {
        set_speed(speed_ / 2);
    } else if (same_key_name(key, "Escape")) {
        leave();
    } else {
        viewer_keys_.emplace_back(key);
    }
}

void Replays::leave() {
    if (standalone_) {
        request_quit();
        return;
    }
    // Back to the map, a fresh visit: the drive that was watched is where it was left.
    const std::string scene = replay_.scene;
    stop();
    engine_.load_scene_async(scene);
}

void Replays::play(Replay replay) {
    replay_ = std::move(replay);
    length_ = replay_.seconds();
    paused_ = false;
    speed_ = 1;
    seek_to_.reset();
    viewer_keys_.clear();
    restart();
}

void Replays::restart() {
    // Saved values come from a copy: a replay that earns money earns it in the copy.
    if (player_store_ == nullptr) {
        player_store_ = &prefs();
        player_store_->flush();
    }
    player_store_->make_current();
    sandbox_ = std::make_unique<PreferenceStore>();
    for (const auto& [key, value] : replay_.saved_values) sandbox_->set_value(key, value);
    sandbox_->make_current();
    // Whatever the player holds now stays out of the drive.
    from_tape_ = true;
    input().release_all();
    from_tape_ = false;
    mode_ = Mode::Starting;
    reader_.reset();
    frame_ready_ = false;
    engine_.load_scene_async(replay_.scene);
}

void Replays::stop() {
    if (player_store_ != nullptr) player_store_->make_current();
    player_store_ = nullptr;
    sandbox_.reset();
    reader_.reset();
    frame_ready_ = false;
    seek_to_.reset();
    from_tape_ = true;
    input().release_all();
    from_tape_ = false;
    mode_ = Mode::Recording;
    recording_started_ = false;  // until the next scene becomes active
}

void Replays::set_speed(float s) { speed_ = std::clamp(s, kMinSpeed, kMaxSpeed); }

void Replays::seek(double seconds) {
    if (!playing()) return;
    const double to = std::clamp(seconds, 0.0, length_);
    if (to < position_ || mode_ == Mode::Finished) restart();
    seek_to_ = to;
}

FramePlan Replays::next_frame() {
    if (mode_ == Mode::Recording || mode_ == Mode::Starting) return {};
    if (mode_ == Mode::Finished) return hold();
    FramePlan plan;
    if (seek_to_) {
        if (position_ + 1e-6 >= *seek_to_) {
            seek_to_.reset();
        } else {
            // Run toward the point without drawing, drawing one frame in every few.
            plan.draw = ++seek_budget_ >= kSeekFramesPerDraw;
            plan.again = !plan.draw;
            if (plan.draw) seek_budget_ = 0;
        }
    }
    if (!seek_to_) {
        if (paused_) return hold();
        // Each turn of the loop earns `speed` frames; a slow replay holds between them.
        if (!plan.again) {
            credit_ += speed_;
            if (credit_ < 1) return hold();
        }
        credit_ -= 1;
        plan.again = credit_ >= 1;
        plan.draw = !plan.again;
    }
    if (!reader_ || !reader_->next(frame_)) {
        if (reader_ && reader_->failed()) log_line("replay: " + reader_->error() + "; stopping");
        mode_ = Mode::Finished;
        seek_to_.reset();
        return hold();
    }
    frame_ready_ = true;
    plan.kind = FramePlan::Kind::Given;
    plan.dt = frame_.dt;
    return plan;
}

void Replays::feed(const InputEvent& recorded) {
    InputEvent e = recorded;
    // Touches and the mouse were recorded in the recording window's pixels.
    const Vec2 size = input().window_size();
    const float sx = size.x / static_cast<float>(replay_.window_width);
    const float sy = size.y / static_cast<float>(replay_.window_height);
    if (sx != 1 || sy != 1) {
        e.position = {e.position.x * sx, e.position.y * sy};
        e.delta = {e.delta.x * sx, e.delta.y * sy};
    }
    from_tape_ = true;
    Input& in = input();
    switch (e.kind) {
        case InputEventKind::KeyPress: in.press_key(e.name); break;
        case InputEventKind::KeyRelease: in.release_key(e.name); break;
        case InputEventKind::KeyTap: in.tap_key(e.name); break;
        case InputEventKind::ReleaseAll: in.release_all(); break;
        case InputEventKind::MouseMove: in.move_mouse(e.position, e.delta); break;
        case InputEventKind::MouseButtonDown: in.press_mouse_button(static_cast<int>(e.id), e.position); break;
        case InputEventKind::MouseButtonUp: in.release_mouse_button(static_cast<int>(e.id), e.position); break;
        case InputEventKind::MouseScroll: in.scroll_mouse(e.value); break;
        case InputEventKind::TouchDown: in.touch_down(e.id, e.position.x, e.position.y); break;
        case InputEventKind::TouchMove: in.touch_move(e.id, e.position.x, e.position.y); break;
        case InputEventKind::TouchUp: in.touch_up(e.id, e.position.x, e.position.y); break;
        case InputEventKind::TouchCancel: in.touch_cancel(e.id); break;
        case InputEventKind::Acceleration: in.set_acceleration(e.acceleration); break;
        case InputEventKind::GamepadAdd: in.add_gamepad(static_cast<int>(e.id)); break;
        case InputEventKind::GamepadRemove: in.remove_gamepad(static_cast<int>(e.id)); break;
        case InputEventKind::GamepadButtonDown: in.press_gamepad_button(static_cast<int>(e.id), e.name); break;
        case InputEventKind::GamepadButtonUp: in.release_gamepad_button(static_cast<int>(e.id), e.name); break;
        case InputEventKind::GamepadAxis: in.set_gamepad_axis(static_cast<int>(e.id), e.name, e.value); break;
    }
    from_tape_ = false;
}

}  // namespace dl::playback

DL_SYSTEM_FACTORY(playback) { return std::make_unique<dl::playback::Replays>(engine); }
