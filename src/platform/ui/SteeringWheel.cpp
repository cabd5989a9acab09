/*
 * Turns finger movement round the wheel's pivot into a clamped angle, and moves that angle toward
 * a goal on each tick while no finger holds it. finger_ decides which of the two is in charge:
 * pointer_down claims it, and release, cancel or disable clears it. Both paths end in show_angle.
 */
#include "ui/SteeringWheel.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "input/Input.h"
#include "ui/UiRect.h"

namespace dl {

float SteeringWheel::value() const { return max_angle > 0 ? clamp(angle_ / max_angle, -1.0f, 1.0f) : 0; }

void SteeringWheel::set_target(float v) { target_ = clamp(v, -1.0f, 1.0f); }

// Screen angle of the point around the wheel's pivot (the point it turns about, which stays put
// as it turns), degrees, clockwise (y points down).
float SteeringWheel::pointer_angle(Vec2 p) const {
    const UiRect* r = get_component<UiRect>();
    const Vec2 c = r ? r->to_window().apply({r->pivot.x * r->rect_size().x, r->pivot.y * r->rect_size().y}) : Vec2{};
    return std::atan2(p.y - c.y, p.x - c.x) * kRad2Deg;
}

void SteeringWheel::show_angle() {
    if (!rotate_rect) return;
    if (UiRect* r = get_component<UiRect>()) r->set_rotation(-angle_);
}

bool SteeringWheel::pointer_down(const PointerEvent& e) {
    // A second finger is refused while one holds the wheel.
    if (!interactable || finger_ != kNone) return false;
    finger_ = e.id;
    last_pointer_angle_ = pointer_angle(e.position);
    return true;
}

void SteeringWheel::pointer_move(const PointerEvent& e) {
    if (e.id != finger_) return;
    const float a = pointer_angle(e.position);
    // Adds the change since the last event, so pressing anywhere on the wheel does not make it
    // jump. atan2 leaps between 180 and -180, hence delta_angle rather than a plain subtraction.
    angle_ = clamp(angle_ + delta_angle(last_pointer_angle_, a), -max_angle, max_angle);
    // Updated even when angle_ is stopped at its limit, so the wheel answers at once when the
    // finger turns back.
    last_pointer_angle_ = a;
    show_angle();
}

void SteeringWheel::pointer_up(const PointerEvent& e, bool) { pointer_cancel(e.id); }

void SteeringWheel::pointer_cancel(std::int64_t id) {
    if (id == finger_) finger_ = kNone;
}

void SteeringWheel::tick(float dt) {
    if (finger_ != kNone) return;
    auto key_held = [this](const std::string& k) {
        if (k.empty()) return false;
        if (!Input::is_key_name(k)) {
            log_once("ui.wheel.key." + game_object().path() + k,
                     game_object().path() + ": SteeringWheel: \"" + k + "\" is not a key name");
            return false;
        }
        return input().key(k);
    };
    const bool left = interactable && key_held(left_key), right = interactable && key_held(right_key);
    // Both keys together cancel out and leave target_ in charge. With max_angle 180, left alone
    // heads for -180 and a target of 0.5 for 90.
    const float goal = (left != right ? (left ? -1.0f : 1.0f) : target_) * max_angle;
    // return_speed applies only when heading for the centre.
    const float speed = goal == 0 ? return_speed : key_turn_speed;
    angle_ = move_towards(angle_, goal, speed * dt);
    show_angle();
}

void SteeringWheel::on_disable() { finger_ = kNone; }

}  // namespace dl

DL_COMPONENT_AS(dl::SteeringWheel, SteeringWheel) {
    DL_REGISTER_FIELDS(DL_STEERING_WHEEL_FIELDS);
    t.property<float>("value", &dl::SteeringWheel::value, nullptr);
    t.property<float>("angle", &dl::SteeringWheel::angle, nullptr);
    t.op("set_target", &dl::SteeringWheel::set_target);
}
