#pragma once
// The on-screen steering wheel. A finger that presses it turns it by going round its centre
// (clockwise is right, positive); its value is angle / max_angle in -1..1. Released, it springs
// back to 0 at return_speed degrees per second. On a desktop, holding left_key or right_key
// turns it to full lock at key_turn_speed, and set_target(v) steers it toward v the same way.
// It shows its angle by turning its own rect. Springs run in unscaled time, so the wheel keeps
// its feel when the game is slowed down.
#include <cstdint>
#include <limits>
#include <string>

#include "core/Component.h"
#include "core/FieldList.h"
#include "input/KeyNames.h"
#include "ui/PointerHandler.h"

namespace dl {

#define DL_STEERING_WHEEL_FIELDS(FIELD)              \
    FIELD(float, max_angle, 180)                     \
    FIELD(float, return_speed, 360)                  \
    FIELD(float, key_turn_speed, 360)                \
    FIELD(std::string, left_key, key_name("Left"))   \
    FIELD(std::string, right_key, key_name("Right")) \
    FIELD(bool, interactable, true)                  \
    FIELD(bool, rotate_rect, true)

class SteeringWheel final : public Component, public PointerHandler {
public:
    DL_FIELDS(DL_STEERING_WHEEL_FIELDS)

    float angle() const { return angle_; }
    float value() const;
    // Where the wheel heads while no finger holds it and no key is held, -1..1.
    void set_target(float v);
    float target() const { return target_; }
    bool held() const { return finger_ != kNone; }

    bool pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e, bool over) override;
    void pointer_cancel(std::int64_t id) override;
    void tick(float unscaled_dt) override;
    void on_disable() override;

private:
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
    float pointer_angle(Vec2 window_point) const;
    void show_angle();
    float angle_ = 0;
    float target_ = 0;
    std::int64_t finger_ = kNone;
    float last_pointer_angle_ = 0;
};

}  // namespace dl
