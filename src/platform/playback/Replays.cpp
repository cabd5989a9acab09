/*
 * Records each map visit as a start state plus a tape of input events and frame lengths, and plays
 * such a tape back through the same input object the player uses. The constructor installs the
 * object as input observer and as frame scheduler, so input_event decides what the game receives
 * and next_frame decides which frame comes next. While a tape plays, next_frame reads one tape
 * frame and begin_frame then feeds its events to the input, with from_tape_ set so that
 * input_event lets them through. mode_ steers all of this: restart sets Starting, scene_activating
 * turns that into Playing, the end of the tape gives Finished, and stop goes back to Recording.
 */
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

// The list is built on the first call, so a hook registered while other static objects are still
// being set up finds a working vector.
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
// A held frame reads nothing from the tape, so position_ stays where it is.
FramePlan hold() {
    FramePlan p;
    p.kind = FramePlan::Kind::Hold;
    return p;
}
}  // namespace

// The old observer has to be read before set_observer replaces it. The schedule callback captures
// this, so the destructor must take it out again.
Replays::Replays(Engine& engine) : engine_(engine) {
    previous_observer_ = input().observer();
    input().set_observer(this);
    previous_schedule_ = set_frame_schedule([this] { return next_frame(); });
    g_replays = this;
}

// The player's store becomes current before the sandbox is destroyed, so the current store is
// never one that is about to go. An observer installed after this one is left in place.
Replays::~Replays() {
    if (player_store_ != nullptr) player_store_->make_current();
    sandbox_.reset();
    if (input().observer() == this) input().set_observer(previous_observer_);
    set_frame_schedule(std::move(previous_schedule_));
    if (g_replays == this) g_replays = nullptr;
}

// ---- recording ----

bool Replays::input_event(InputEvent& e) {
    // Covers finish_watching, and the first restart, which lets go of the input while the mode is
    // still Recording.
    if (from_tape_ && mode_ == Mode::Recording) return true;  // our own putting back
    if (mode_ == Mode::Recording) {
        if (watching_) {
            const Watched w = watching_event(e);
            if (w != Watched::Record) return w == Watched::Pass;
        }
        // Such input still reaches the game but not the tape. begin_frame stops on the same
        // conditions, so events and frame lengths end together.
        if (!recording_started_ || recorded_seconds_ >= kMaxRecordedSeconds) return true;
        // Rounds the caller's own event, not a copy, so the caller is left holding the same values
        // that go on the tape.
        round_event(e);
        writer_.add_event(e);
        return true;
    }
    // Events from feed() belong to the replayed drive and must reach the game.
    if (from_tape_) return true;
    // The player's own input while a replay plays: the viewer's keys, nothing for the game.
    if (e.kind == InputEventKind::KeyPress || e.kind == InputEventKind::KeyTap) viewer_key(e.name);
    // Buttons without a viewer key are dropped here.
    if (e.kind == InputEventKind::GamepadButtonDown)
        if (const auto key = viewer_key_of(e.name); !key.empty()) viewer_key(key);
    // Letting go counts as the tap, and only for a finger or mouse button 0. Without a listener
    // the position waits for take_viewer_taps.
    if (e.kind == InputEventKind::TouchUp || (e.kind == InputEventKind::MouseButtonUp && e.id == 0)) {
        if (on_tap_) on_tap_(e.position);
        else viewer_taps_.push_back(e.position);
    }
    return false;
}

// The result points into the static table, so it outlives the argument. Several buttons may share
// a key: "dpleft" and "leftshoulder" both give "Left".
std::string_view Replays::viewer_key_of(std::string_view button) {
    static constexpr std::pair<std::string_view, std::string_view> kPad[] = {
        {"a", "Space"},       {"start", "Space"},      {"dpleft", "Left"}, {"leftshoulder", "Left"},
        {"dpright", "Right"}, {"rightshoulder", "Right"}, {"dpup", "Up"},  {"dpdown", "Down"},
        {"y", "C"},           {"x", "C"},              {"b", "Escape"},    {"back", "Escape"},
    };
    for (const auto& [pad, key] : kPad)
        if (same_key_name(button, pad)) return key;
    return {};
}

// Sorts input while the game stands still. Presses the viewer takes are remembered, so that their
// releases are kept from the game too. With W held before watching and C pressed during it,
// letting go of W is recorded and reaches the game, while letting go of C stays with the viewer.
Replays::Watched Replays::watching_event(InputEvent& e) {
    using K = InputEventKind;
    auto held_here = [this](std::string_view name) {
        const auto it = std::find_if(held_by_viewer_.begin(), held_by_viewer_.end(),
                                     [&](const std::string& h) { return same_key_name(h, name); });
        if (it == held_by_viewer_.end()) return false;
        // One release uses up one press; a further release of the same name counts as the game's.
        held_by_viewer_.erase(it);
        return true;
    };
    switch (e.kind) {
        case K::KeyPress:
            held_by_viewer_.emplace_back(e.name);
            viewer_keys_.emplace_back(e.name);
            return Watched::Keep;
        case K::KeyTap: viewer_keys_.emplace_back(e.name); return Watched::Keep;
        case K::GamepadButtonDown:
            // The prefix keeps a gamepad button such as "a" apart from the keyboard key of the
            // same name, both here and when finish_watching compares this list with the held keys.
            held_by_viewer_.push_back("pad:" + std::string(e.name));
            if (const auto key = viewer_key_of(e.name); !key.empty()) viewer_keys_.emplace_back(key);
            return Watched::Keep;
        case K::KeyRelease: return held_here(e.name) ? Watched::Keep : Watched::Record;
        case K::GamepadButtonUp: return held_here("pad:" + std::string(e.name)) ? Watched::Keep : Watched::Record;
        case K::MouseMove:
        case K::MouseButtonDown:
        case K::MouseButtonUp:
        case K::MouseScroll:
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::TouchCancel:
            // For the viewer's buttons: the game stands still meanwhile, and the tape skips them.
            if (e.kind == K::MouseMove || e.kind == K::MouseButtonDown || e.kind == K::MouseButtonUp) mouse_moved_ = true;
            return Watched::Pass;
        // Axes, acceleration and gamepads coming or going are still taped. No frame is ended while
        // watching, so these events gather in the first frame recorded afterwards.
        default: return Watched::Record;
    }
}

// A copy of the visit so far; recording goes on undisturbed.
Replay Replays::recording() {
    Replay r = start_;
    r.tape = writer_.bytes();
    r.frames = writer_.frames();
    return r;
}

void Replays::scene_activating(Scene& scene) {
    // Only the replay's own map starts the tape. Any other scene arriving in Starting falls
    // through and finishes the replay.
    if (mode_ == Mode::Starting && scene.name() == replay_.scene) {
        engine_.random().set_state(replay_.random);
        engine_.restore_clock(replay_.clock);
        // Events raised by putting the input back must not be taken for the player's, which
        // input_event would withhold.
        from_tape_ = true;
        input().restore_carry(replay_.input);
        from_tape_ = false;
        reader_ = std::make_unique<TapeReader>(replay_.tape.data(), replay_.tape.size(), replay_.tape_layout);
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
    // Each scene that becomes active in this mode starts over; the tape of the visit before it is
    // dropped unless recording() was called first.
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
        // State hooks run before scene hooks, here and in a replay, so captured and restored
        // values come before anything the scene hooks add.
        for (const auto& h : state_hooks()) start_.state.push_back({h.name, h.capture(scene)});
        for (const auto& hook : scene_hooks()) hook(scene, false);
        return;
    }
    // position_ is 0 only until the first frame with a length has been fed, so the start state is
    // not put back in the middle of a drive.
    if (mode_ != Mode::Playing || position_ != 0) return;
    // Matched by name, so the order of registration may differ between runs. A hook whose name is
    // not in the replay is not called and its values stay as they are.
    for (const auto& h : state_hooks())
        for (const auto& s : replay_.state)
            if (s.name == h.name) h.restore(scene, s.values);
    for (const auto& hook : scene_hooks()) hook(scene, true);
}

// When recording, the length closes the frame holding the events taped since the last call. When
// playing, the events of the frame chosen by next_frame are fed in one go, before the game's code
// for that frame relies on them.
void Replays::begin_frame(float unscaled_dt) {
    // Done before the check of watching_ below, so the first frame after the viewer closes is
    // recorded again.
    if (unwatching_) finish_watching();
    if (mode_ == Mode::Recording) {
        if (watching_ || !recording_started_ || recorded_seconds_ >= kMaxRecordedSeconds) return;
        writer_.end_frame(unscaled_dt);
        recorded_seconds_ += unscaled_dt;
        return;
    }
    if (mode_ != Mode::Playing || !frame_ready_) return;
    // Cleared first, so one tape frame is never fed twice.
    frame_ready_ = false;
    for (const auto& e : frame_.events) feed(e);
    position_ += frame_.dt;
}

void Replays::set_watch_drawing(std::function<void()> before, std::function<void()> after) {
    before_drawing_ = std::move(before);
    after_drawing_ = std::move(after);
}

void Replays::ik_pass() {
    if (watching_ && !unwatching_ && before_drawing_) before_drawing_();
}

// The usual place where a close asked for during the frame is carried out; begin_frame catches one
// that came later.
void Replays::end_frame() {
    if (unwatching_) finish_watching();
    else if (watching_ && after_drawing_) after_drawing_();
}

void Replays::set_watching(bool on) {
    if (mode_ != Mode::Recording) return;
    if (on) {
        // Opened again before the close was done: the state put aside still holds.
        if (watching_) {
            // Closing has already cleared the drawing callbacks, so a caller that opens again has
            // to set them again.
            unwatching_ = false;
            return;
        }
        watching_ = true;
        // Taken once on opening; finish_watching puts the generator and the eased axes back from
        // these.
        random_before_watching_ = engine_.random().state();
        input_before_watching_ = input().carry();
        held_by_viewer_.clear();
        mouse_moved_ = false;
        return;
    }
    if (!watching_ || unwatching_) return;
    // The rest waits for the end of the frame: the viewer closes from inside the interface's
    // own handling of a finger, which must not see the input let go under it.
    unwatching_ = true;
    before_drawing_ = nullptr;
    after_drawing_ = nullptr;
}

// Runs once per close, at a frame boundary. Clearing both flags first makes later calls of
// begin_frame and end_frame treat the frame as an ordinary one.
void Replays::finish_watching() {
    watching_ = false;
    unwatching_ = false;
    engine_.random().set_state(random_before_watching_);
    // The eased axes moved on while the game stood still; a replay skips those frames, so they
    // go back to where they were. The keys held now stay held, but not the viewer's.
    InputCarry now = input().carry();
    std::erase_if(now.held_keys, [this](const std::string& k) {
        return std::any_of(held_by_viewer_.begin(), held_by_viewer_.end(), [&](const std::string& h) { return same_key_name(h, k); });
    });
    now.horizontal = input_before_watching_.horizontal;
    now.vertical = input_before_watching_.vertical;
    now.tilt_x = input_before_watching_.tilt_x;
    from_tape_ = true;
    input().restore_carry(now);
    from_tape_ = false;
    held_by_viewer_.clear();
    // The game saw the pointer move while it stood still; the tape brings a replay there too.
    if (mouse_moved_ && recording_started_ && recorded_seconds_ < kMaxRecordedSeconds) {
        // Written straight to the tape, since the game already has this position, and rounded just
        // as input_event rounds.
        InputEvent e;
        e.kind = InputEventKind::MouseMove;
        e.position = input().mouse_position();
        round_event(e);
        writer_.add_event(e);
    }
}

// ---- playing ----

// Held frames run none of the game, so the player answers its own keys; the rest go to the
// game's viewer (its cameras).
void Replays::viewer_key(std::string_view key) {
    if (same_key_name(key, "Space")) {
        paused_ = !paused_;
    } else if (same_key_name(key, "Left")) {
        // seek clamps the target, so Left at 3 s goes to 0 and Right near the end goes to the end.
        seek(position_ - kSeekStepSeconds);
    } else if (same_key_name(key, "Right")) {
        seek(position_ + kSeekStepSeconds);
    } else if (same_key_name(key, "Up")) {
        // set_speed clamps: from 1, Up gives 2, then 4, and stays there; Down gives 0.5, then
        // 0.25.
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
    // Must come before the load: in any mode but Recording, scene_activating would not start a new
    // recording for the map.
    stop();
    engine_.load_scene_async(scene);
}

// Resets what belongs to the viewer as well. restart leaves pause and speed alone, which lets a
// seek backwards keep them.
void Replays::play(Replay replay) {
    replay_ = std::move(replay);
    length_ = replay_.seconds();
    paused_ = false;
    speed_ = 1;
    seek_to_.reset();
    viewer_keys_.clear();
    viewer_taps_.clear();
    restart();
}

void Replays::restart() {
    // Saved values come from a copy: a replay that earns money earns it in the copy.
    if (player_store_ == nullptr) {
        // Set only on the first start. On a later restart prefs() is the sandbox, which must not
        // be mistaken for the player's store.
        player_store_ = &prefs();
        player_store_->flush();
    }
    // The assignment below destroys the old sandbox, so it must not be the current store by then.
    // The new one is filled from the replay again, so values changed in an earlier run do not
    // carry over.
    player_store_->make_current();
    sandbox_ = std::make_unique<PreferenceStore>();
    for (const auto& [key, value] : replay_.saved_values) sandbox_->set_value(key, value);
    sandbox_->make_current();
    // Whatever the player holds now stays out of the drive.
    from_tape_ = true;
    input().release_all();
    from_tape_ = false;
    // Loading is asynchronous; until scene_activating sees the map, next_frame leaves the plan at
    // its defaults and reads no tape.
    mode_ = Mode::Starting;
    reader_.reset();
    frame_ready_ = false;
    engine_.load_scene_async(replay_.scene);
}

// Undoes restart, with the player's store current before the sandbox goes. Called while nothing
// plays, it still lets go of all input and ends the recording of this visit.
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

// The tape only runs forwards, so going back means starting over: from 40 s, a seek to 35 s
// reloads the map and runs 35 s of tape. A finished replay restarts for any target.
void Replays::seek(double seconds) {
    if (!playing()) return;
    const double to = std::clamp(seconds, 0.0, length_);
    if (to < position_ || mode_ == Mode::Finished) restart();
    seek_to_ = to;
}

// Chooses the next frame. While seeking, it compares position_ with the target; since begin_frame
// moves position_, each frame handed out has to be run before the next call can see progress.
FramePlan Replays::next_frame() {
    if (mode_ == Mode::Recording || mode_ == Mode::Starting) return {};
    if (mode_ == Mode::Finished) return hold();
    FramePlan plan;
    if (seek_to_) {
        // The small margin absorbs rounding in the sum of many frame lengths.
        if (position_ + 1e-6 >= *seek_to_) {
            seek_to_.reset();
        } else {
            // Run toward the point without drawing, drawing one frame in every few.
            plan.draw = ++seek_budget_ >= kSeekFramesPerDraw;
            // The counter reaches kSeekFramesPerDraw on the 120th frame, so 119 frames run
            // undrawn, then one is drawn and the count starts again.
            plan.again = !plan.draw;
            if (plan.draw) seek_budget_ = 0;
        }
    }
    // Checked again rather than joined by else: a seek that has just arrived goes on here in the
    // same call, and holds at once if paused.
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
    // The end of the tape and an unreadable tape both finish the replay; only the second is
    // logged. frame_ready_ stays false, so nothing is fed.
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

// Replays one taped event through the public input calls. Positions and movements are scaled by
// the window sizes: taped at 800 wide and played at 1600, sx is 2 and x = 100 becomes 200.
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
    // These calls come back through input_event, which without the flag would hand them to the
    // viewer and withhold them from the game.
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
