/*
 * Collects key, mouse, touch, tilt and gamepad events and serves them as a steady view per frame.
 * Feeding methods build an InputEvent, offer it to the observer through observe(), and change only
 * live state if it is accepted. begin_frame() then latches that live state, gathers the pointers
 * and advances the smoothed axes, so queries do not shift in the middle of a frame. Fixed steps
 * run between begin_fixed_step() and end_fixed_steps(), during which the edge queries answer from
 * the step's edges instead of the frame's.
 */
#include "input/Input.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "input/KeyNames.h"

namespace dl {
namespace {

constexpr float kMouseAxisScale = 0.1f;

enum class AxisId { Horizontal, Vertical, MouseX, MouseY, MouseScroll, Unknown };

AxisId axis_id(std::string_view name) {
    if (same_key_name(name, "Horizontal")) return AxisId::Horizontal;
    if (same_key_name(name, "Vertical")) return AxisId::Vertical;
    if (same_key_name(name, "Mouse X")) return AxisId::MouseX;
    if (same_key_name(name, "Mouse Y")) return AxisId::MouseY;
    if (same_key_name(name, "Mouse ScrollWheel")) return AxisId::MouseScroll;
    return AxisId::Unknown;
}

int button_index(std::string_view name) {
    // SDL expects a null-terminated string, which a string_view does not promise, hence the copy.
    return SDL_GameControllerGetButtonFromString(std::string(name).c_str());
}

int axis_index(std::string_view name) {
    return SDL_GameControllerGetAxisFromString(std::string(name).c_str());
}

float dead_zone(float v) {
    float magnitude = std::fabs(v);
    if (magnitude < Input::kStickDeadZone) return 0.0f;
    // Stretches what lies beyond the dead zone back to 0..1, so the output starts from 0 at the
    // edge instead of jumping. With a dead zone of 0.2, for example, a push of 0.6 would give 0.4
    // / 0.8 = 0.5.
    float stretched = std::min(1.0f, (magnitude - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return v < 0 ? -stretched : stretched;
}

// The larger push wins; ties keep the keyboard's value.
float stronger(float keyboard, float stick) {
    return std::fabs(stick) > std::fabs(keyboard) ? stick : keyboard;
}

float step_towards(float current, float target, float max_delta) {
    float diff = target - current;
    // The small tolerance makes the value land exactly on the target rather than stop a rounding
    // error away from it.
    if (std::fabs(diff) <= max_delta + 1e-5f) return target;
    return current + (diff > 0 ? max_delta : -max_delta);
}

bool valid_mouse_button(int button, int count) {
    return button >= 0 && button < count;
}

}  // namespace

Input::Input() = default;

// Events the state makes itself (a tap's release, release_all's parts) are not fed from outside.
class Input::Quiet {
public:
    // The previous flag is saved because these scopes nest: release_all() holds one while
    // release_mouse_button() opens another, and the inner one must not switch reporting back on
    // when it ends.
    explicit Quiet(Input& in) : in_(in), was_(in.quiet_) { in.quiet_ = true; }
    ~Quiet() { in_.quiet_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    Input& in_;
    bool was_;
};

InputCarry Input::carry() const {
    InputCarry c;
    c.horizontal = horizontal_.value();
    c.vertical = vertical_.value();
    c.tilt_x = emulated_tilt_x_;
    for (const auto& [name, state] : keys_)
        if (state.live()) c.held_keys.push_back(name);
    // Sorting makes the list independent of the order in which keys_ happens to be walked.
    std::sort(c.held_keys.begin(), c.held_keys.end());
    return c;
}

void Input::restore_carry(const InputCarry& c) {
    // This runs before the Quiet scope, so the observer is still offered the ReleaseAll event. The
    // key states are then replaced by blank ones, which also discards the up edges that the
    // release left on the keys.
    release_all();
    Quiet quiet(*this);
    for (auto& [name, state] : keys_) state = ButtonState{};
    for (const auto& name : c.held_keys) {
        ButtonState* k = find_key(name);
        if (k == nullptr) continue;
        // Held since before: no edge for the next frame or fixed step to see.
        ButtonState held;
        // The press makes the key live, the first latch turns that into a held state with a down
        // edge, and the fixed step pair uses up the queued copy of the edge. The second latch
        // clears the frame's edge, leaving a key that is held and nothing else.
        held.press();
        held.latch();
        held.begin_fixed_step();
        held.end_fixed_steps();
        held.latch();
        *k = held;
    }
    horizontal_.set_value(c.horizontal);
    vertical_.set_value(c.vertical);
    emulated_tilt_x_ = std::clamp(c.tilt_x, -kTiltEmulationX, kTiltEmulationX);
}

// True means the caller should apply the event. The observer gets it by reference and may alter
// it, so callers that support this read the values back from e afterwards.
bool Input::observe(InputEvent& e) {
    if (observer_ == nullptr || quiet_) return true;
    return observer_->input_event(e);
}

// ---- frame protocol ----

void Input::begin_frame(float unscaled_dt) {
    {
        // Taps are released before the latch below, so their up edge belongs to this frame. They
        // were latched as down one frame earlier; releasing the new taps here as well would put
        // both edges into one frame and the key would never read as held.
        Quiet quiet(*this);
        for (const auto& name : taps_to_release_) release_key(name);
    }
    taps_to_release_ = std::move(taps_new_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    taps_new_.clear();

    in_fixed_step_ = false;
    for (auto& [name, state] : keys_) state.latch();
    for (auto& b : mouse_buttons_) b.latch();
    for (auto& p : pads_) {
        for (auto& b : p.buttons) b.latch();
        // Stick positions are levels and carry over to the next frame, whereas the mouse motion
        // and scroll below are sums and restart from zero.
        p.axes = p.live_axes;
    }
    mouse_motion_ = mouse_motion_live_;
    mouse_motion_live_ = {};
    scroll_ = scroll_live_;
    scroll_live_ = 0;

    touches_.latch();
    mouse_pointer_.latch();
    pointers_ = touches_.touches();
    pointers_.insert(pointers_.end(), mouse_pointer_.touches().begin(), mouse_pointer_.touches().end());

    // This comes last because it reads the key states and stick axes latched above. A negative
    // time step counts as zero.
    update_axes(std::max(0.0f, unscaled_dt));
}

void Input::begin_fixed_step() {
    in_fixed_step_ = true;
    for_each_button([](ButtonState& b) { b.begin_fixed_step(); });
}

void Input::end_fixed_steps() {
    in_fixed_step_ = false;
    for_each_button([](ButtonState& b) { b.end_fixed_steps(); });
}

template <class Fn> void Input::for_each_button(Fn fn) {
    for (auto& [name, state] : keys_) fn(state);
    for (auto& b : mouse_buttons_) fn(b);
    for (auto& p : pads_) {
        for (auto& b : p.buttons) fn(b);
    }
}

void Input::update_axes(float dt) {
    // SDL reports a stick pushed down as positive, so y is negated to make up positive.
    stick_ = {dead_zone(gamepad_axis("leftx")), -dead_zone(gamepad_axis("lefty"))};
    bool right = held("d") || held("right");
    bool left = held("a") || held("left");
    horizontal_.update(right, left, dt);
    vertical_.update(held("w") || held("up"), held("s") || held("down"), dt);

    // Holding both directions cancels out, as in the axes. The stick scales the same range: with
    // no key held, half a push to the right aims for half of kTiltEmulationX, and the tilt then
    // approaches it at a limited rate.
    float target = right == left ? 0.0f : (right ? kTiltEmulationX : -kTiltEmulationX);
    target = stronger(target, stick_.x * kTiltEmulationX);
    emulated_tilt_x_ = step_towards(emulated_tilt_x_, target, kTiltEmulationRate * dt);
}

// ---- keys ----

bool Input::is_key_name(std::string_view name) { return is_sdl_key_name(name); }

ButtonState* Input::find_key(std::string_view name) {
    if (!is_sdl_key_name(name)) return nullptr;
    // A missing key is created in the released state, under its folded name, so that different
    // spellings share one entry.
    return &keys_[fold_key_name(name)];
}

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::size_t Input::KeyNameHash::operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;
    // Letter case is folded here because names that KeyNameEqual treats as equal must hash
    // equally. The unsigned cast stops bytes above 127 from being sign-extended into the high
    // bits.
    for (char c : s) h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
    return h;
}

bool Input::KeyNameEqual::operator()(std::string_view a, std::string_view b) const noexcept { return same_key_name(a, b); }

const ButtonState* Input::read_key(std::string_view name) const {
    // The map is tried before the name is checked, so a key already known costs a single lookup.
    auto it = keys_.find(name);
    if (it != keys_.end()) return &it->second;
    if (!is_sdl_key_name(name)) {
        log_once("input.key." + std::string(name), "input: unknown key name '" + std::string(name) + "'");
        return nullptr;
    }
    // A real key that was never pressed: remember it, released, so later reads are one lookup.
    return &keys_.emplace(fold_key_name(name), ButtonState{}).first->second;
}

// A quiet lookup for internal use: unlike read_key() it neither logs an unknown name nor adds an
// entry.
bool Input::held(std::string_view key_name) const {
    auto it = keys_.find(key_name);
    return it != keys_.end() && it->second.held();
}

bool Input::key(std::string_view name) const {
    const ButtonState* k = read_key(name);
    return k != nullptr && k->held();
}

bool Input::key_down(std::string_view name) const {
    const ButtonState* k = read_key(name);
    return k != nullptr && k->down(in_fixed_step_);
}

bool Input::key_up(std::string_view name) const {
    const ButtonState* k = read_key(name);
    return k != nullptr && k->up(in_fixed_step_);
}

// The result says whether the name is a real key, not whether the press took effect; a press the
// observer refuses still returns true. Repeated presses of a live key add no further down edge.
bool Input::press_key(std::string_view name) {
    ButtonState* k = find_key(name);
    if (k == nullptr) return false;
    InputEvent e;
    e.kind = InputEventKind::KeyPress;
    e.name = name;
    if (!observe(e)) return true;
    k->press();
    return true;
}

bool Input::release_key(std::string_view name) {
    ButtonState* k = find_key(name);
    if (k == nullptr) return false;
    InputEvent e;
    e.kind = InputEventKind::KeyRelease;
    e.name = name;
    if (!observe(e)) return true;
    k->release();
    return true;
}

bool Input::tap_key(std::string_view name) {
    ButtonState* k = find_key(name);
    if (k == nullptr) return false;
    InputEvent e;
    e.kind = InputEventKind::KeyTap;
    e.name = name;
    if (!observe(e)) return true;
    k->press();
    // Queued for a release two begin_frame() calls from now. A tap made during frame 5 reads as
    // down and held in frame 6, and as up in frame 7.
    taps_new_.push_back(fold_key_name(name));
    return true;
}

void Input::release_all() {
    InputEvent e;
    e.kind = InputEventKind::ReleaseAll;
    if (!observe(e)) return;
    // The observer has seen the whole as one event, so the mouse releases below must not be
    // reported again one by one.
    Quiet quiet(*this);
    for (auto& [name, state] : keys_) state.release();
    // Passing the current position keeps the release from adding mouse motion.
    for (int b = 0; b < kMouseButtons; ++b) release_mouse_button(b, mouse_position_);
    for (auto& p : pads_) {
        for (auto& b : p.buttons) b.release();
    }
    touches_.cancel_all();
    mouse_pointer_.cancel_all();
}

// ---- axes ----

bool Input::is_axis_name(std::string_view name) { return axis_id(name) != AxisId::Unknown; }

float Input::axis(std::string_view name) const {
    switch (axis_id(name)) {
        case AxisId::Horizontal: return stronger(horizontal_.value(), stick_.x);
        case AxisId::Vertical: return stronger(vertical_.value(), stick_.y);
        case AxisId::Unknown:
            log_once("input.axis." + std::string(name), "input: unknown axis name '" + std::string(name) + "'");
            return 0.0f;
        // Mouse and scroll axes have no smoothing, so their raw value is the answer.
        default: return axis_raw(name);
    }
}

float Input::axis_raw(std::string_view name) const {
    switch (axis_id(name)) {
        case AxisId::Horizontal: return stronger(horizontal_.raw(), stick_.x);
        case AxisId::Vertical: return stronger(vertical_.raw(), stick_.y);
        case AxisId::MouseX: return mouse_motion_.x * kMouseAxisScale;
        // Negated so that movement toward smaller y counts as positive: a motion of (20, -10)
        // gives 2 on "Mouse X" and 1 on "Mouse Y".
        case AxisId::MouseY: return -mouse_motion_.y * kMouseAxisScale;
        case AxisId::MouseScroll: return scroll_ * kMouseAxisScale;
        case AxisId::Unknown: break;
    }
    log_once("input.axis." + std::string(name), "input: unknown axis name '" + std::string(name) + "'");
    return 0.0f;
}

// ---- mouse ----

bool Input::mouse_button(int button) const {
    return valid_mouse_button(button, kMouseButtons) && mouse_buttons_[button].held();
}

bool Input::mouse_button_down(int button) const {
    return valid_mouse_button(button, kMouseButtons) && mouse_buttons_[button].down(in_fixed_step_);
}

bool Input::mouse_button_up(int button) const {
    return valid_mouse_button(button, kMouseButtons) && mouse_buttons_[button].up(in_fixed_step_);
}

void Input::move_mouse(Vec2 position) {
    // Rounded first, so the movement is measured between the positions the state keeps.
    InputEvent e;
    e.kind = InputEventKind::MouseMove;
    e.position = position;
    e.delta = position - mouse_position_;
    if (!observe(e)) return;
    Quiet quiet(*this);
    // The delta is taken again from e.position, since the observer may have changed it. The Quiet
    // scope keeps the other overload from reporting the same movement twice.
    move_mouse(e.position, e.position - mouse_position_);
}

void Input::move_mouse(Vec2 position, Vec2 delta) {
    InputEvent e;
    e.kind = InputEventKind::MouseMove;
    e.position = position;
    e.delta = delta;
    if (!observe(e)) return;
    position = e.position;
    delta = e.delta;
    mouse_position_ = position;
    // Motion adds up over all moves until begin_frame() takes the sum.
    mouse_motion_live_ += delta;
    // The mouse acts as a pointer only while button 0 is down; otherwise moving it is plain
    // motion.
    if (mouse_buttons_[0].live()) mouse_pointer_.move(kMousePointerId, position);
}

void Input::press_mouse_button(int button, Vec2 position) {
    if (!valid_mouse_button(button, kMouseButtons)) return;
    InputEvent e;
    e.kind = InputEventKind::MouseButtonDown;
    e.id = button;
    e.position = position;
    if (!observe(e)) return;
    Quiet quiet(*this);
    position = e.position;
    // Moving before the press means the pointer starts at the pressed position, instead of
    // starting elsewhere and being dragged there.
    move_mouse(position);
    // The live state must be checked before press() sets it, or the pointer would never go down. A
    // repeated press starts no second pointer.
    if (button == 0 && !mouse_buttons_[0].live()) mouse_pointer_.down(kMousePointerId, position);
    mouse_buttons_[button].press();
}

void Input::release_mouse_button(int button, Vec2 position) {
    if (!valid_mouse_button(button, kMouseButtons)) return;
    InputEvent e;
    e.kind = InputEventKind::MouseButtonUp;
    e.id = button;
    e.position = position;
    if (!observe(e)) return;
    Quiet quiet(*this);
    position = e.position;
    // The button is still live here, so the pointer follows to the final position before it is
    // lifted.
    move_mouse(position);
    if (button == 0 && mouse_buttons_[0].live()) mouse_pointer_.up(kMousePointerId, position);
    mouse_buttons_[button].release();
}

void Input::scroll_mouse(float steps) {
    InputEvent e;
    e.kind = InputEventKind::MouseScroll;
    e.value = steps;
    if (observe(e)) scroll_live_ += e.value;
}

// ---- touches ----

const Touch& Input::touch(int index) const {
    static const Touch none;
    if (index < 0 || index >= touch_count()) {
        log_once("input.touch.range", "input: touch index " + std::to_string(index) + " out of range (" +
                                          std::to_string(touch_count()) + " touches)");
        return none;
    }
    // Reads touches_ alone, so the mouse pointer that begin_frame() adds to pointers_ is not
    // returned here.
    return touches_.touches()[static_cast<std::size_t>(index)];
}

void Input::touch_down(std::int64_t id, float x, float y) {
    InputEvent e;
    e.kind = InputEventKind::TouchDown;
    e.id = id;
    e.position = Vec2{x, y};
    // The position comes from the event, which the observer may have adjusted, while the id is the
    // caller's.
    if (observe(e)) touches_.down(id, e.position);
}
void Input::touch_move(std::int64_t id, float x, float y) {
    InputEvent e;
    e.kind = InputEventKind::TouchMove;
    e.id = id;
    e.position = Vec2{x, y};
    if (observe(e)) touches_.move(id, e.position);
}
void Input::touch_up(std::int64_t id, float x, float y) {
    InputEvent e;
    e.kind = InputEventKind::TouchUp;
    e.id = id;
    e.position = Vec2{x, y};
    if (observe(e)) touches_.up(id, e.position);
}
void Input::touch_cancel(std::int64_t id) {
    InputEvent e;
    e.kind = InputEventKind::TouchCancel;
    e.id = id;
    if (observe(e)) touches_.cancel(id);
}

void Input::set_window_size(int width, int height) {
    // A size of zero or less keeps the previous one.
    if (width <= 0 || height <= 0) {
        log_line("input: ignoring window size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    window_size_ = {static_cast<float>(width), static_cast<float>(height)};
}

// ---- tilt ----

Vec3 Input::acceleration() const {
    if (!tilt_emulation_) return sensor_acceleration_;
    // Held upright in landscape; the tilt swings gravity between x and y.
    float x = emulated_tilt_x_;
    // Keeps the vector at length 1: a tilt of 0.6 gives y = -0.8, and no tilt gives (0, -1, 0).
    // The max() guards the square root against a negative argument.
    return {x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f};
}

void Input::set_acceleration(Vec3 g) {
    InputEvent e;
    e.kind = InputEventKind::Acceleration;
    e.acceleration = g;
    if (observe(e)) sensor_acceleration_ = e.acceleration;
}

// ---- gamepads ----

bool Input::is_gamepad_button_name(std::string_view name) {
    return button_index(name) != SDL_CONTROLLER_BUTTON_INVALID;
}

bool Input::is_gamepad_axis_name(std::string_view name) {
    return axis_index(name) != SDL_CONTROLLER_AXIS_INVALID;
}

// Finds the pad or creates it, so an event from an id not yet added brings its pad into being. The
// arrays have SDL's full sizes, which lets a valid button or axis index be used directly. Use the
// reference at once, as adding or removing pads may invalidate it.
Input::Pad& Input::pad(int id) {
    for (auto& p : pads_) {
        if (p.id == id) return p;
    }
    Pad p;
    p.id = id;
    p.buttons.resize(SDL_CONTROLLER_BUTTON_MAX);
    p.live_axes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
    p.axes.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
    pads_.push_back(std::move(p));
    return pads_.back();
}

void Input::add_gamepad(int id) {
    InputEvent e;
    e.kind = InputEventKind::GamepadAdd;
    e.id = id;
    if (observe(e)) pad(id);
}

void Input::remove_gamepad(int id) {
    InputEvent e;
    e.kind = InputEventKind::GamepadRemove;
    e.id = id;
    if (!observe(e)) return;
    // The button states go with the pad, so a button held at that moment produces no up edge.
    std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
}

bool Input::press_gamepad_button(int id, std::string_view name) {
    int b = button_index(name);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    InputEvent e;
    e.kind = InputEventKind::GamepadButtonDown;
    e.name = name;
    e.id = id;
    if (!observe(e)) return true;
    pad(id).buttons[static_cast<std::size_t>(b)].press();
    return true;
}

bool Input::release_gamepad_button(int id, std::string_view name) {
    int b = button_index(name);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    InputEvent e;
    e.kind = InputEventKind::GamepadButtonUp;
    e.name = name;
    e.id = id;
    if (!observe(e)) return true;
    pad(id).buttons[static_cast<std::size_t>(b)].release();
    return true;
}

bool Input::set_gamepad_axis(int id, std::string_view name, float value) {
    int a = axis_index(name);
    // NaN and infinity are refused before the observer sees them; clamping to -1..1 waits until
    // after it, because it may change the value.
    if (a == SDL_CONTROLLER_AXIS_INVALID || !std::isfinite(value)) return false;
    InputEvent e;
    e.kind = InputEventKind::GamepadAxis;
    e.name = name;
    e.id = id;
    e.value = value;
    if (!observe(e)) return true;
    pad(id).live_axes[static_cast<std::size_t>(a)] = std::clamp(e.value, -1.0f, 1.0f);
    return true;
}

int Input::read_pad_button(std::string_view name) const {
    int b = button_index(name);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) {
        log_once("input.pad." + std::string(name), "input: unknown gamepad button '" + std::string(name) + "'");
    }
    return b;
}

bool Input::gamepad_button(std::string_view name) const {
    int b = read_pad_button(name);
    // SDL's invalid button is -1, so this also covers unknown names.
    if (b < 0) return false;
    return std::any_of(pads_.begin(), pads_.end(),
                       [b](const Pad& p) { return p.buttons[static_cast<std::size_t>(b)].held(); });
}

bool Input::gamepad_button_down(std::string_view name) const {
    int b = read_pad_button(name);
    if (b < 0) return false;
    // An edge on one pad counts even while another pad already holds the same button.
    return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) {
        return p.buttons[static_cast<std::size_t>(b)].down(in_fixed_step_);
    });
}

bool Input::gamepad_button_up(std::string_view name) const {
    int b = read_pad_button(name);
    if (b < 0) return false;
    return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) {
        return p.buttons[static_cast<std::size_t>(b)].up(in_fixed_step_);
    });
}

float Input::gamepad_axis(std::string_view name) const {
    int a = axis_index(name);
    if (a == SDL_CONTROLLER_AXIS_INVALID) {
        log_once("input.pad." + std::string(name), "input: unknown gamepad axis '" + std::string(name) + "'");
        return 0.0f;
    }
    float best = 0.0f;
    // The strongest push among the pads wins with its sign kept: 0.3 and -0.7 give -0.7. No dead
    // zone is applied here; update_axes() adds it for the left stick.
    for (const auto& p : pads_) best = stronger(best, p.axes[static_cast<std::size_t>(a)]);
    return best;
}

Input& input() {
    // Built on the first call, so it can be used from other static initialisers.
    static Input instance;
    return instance;
}

}  // namespace dl
