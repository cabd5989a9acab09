#pragma once
// A -1..1 axis driven by two keys: it moves toward the held direction at `sensitivity` per
// second, falls back to 0 at `gravity` per second when neither (or both) is held, and with snap
// jumps straight to 0 in the frame the opposite direction is pressed.
#include <cmath>

namespace dl {

class DigitalAxis {
public:
    DigitalAxis(float gravity, float sensitivity, bool snap)
        : gravity_(gravity), sensitivity_(sensitivity), snap_(snap) {}

    void update(bool positive, bool negative, float dt) {
        raw_ = positive == negative ? 0.0f : (positive ? 1.0f : -1.0f);
        if (snap_ && raw_ != 0.0f && value_ * raw_ < 0.0f) {
            value_ = 0.0f;
            return;
        }
        float rate = raw_ == 0.0f ? gravity_ : sensitivity_;
        value_ = step_towards(value_, raw_, rate * dt);
    }

    float value() const { return value_; }
    // Where a replay's drive found the axis.
    void set_value(float v) { value_ = std::fmax(-1.0f, std::fmin(1.0f, v)); }
    float raw() const { return raw_; }

private:
    // Lands exactly on the target instead of leaving float crumbs a step short of it.
    static float step_towards(float current, float target, float max_delta) {
        float diff = target - current;
        if (std::fabs(diff) <= max_delta + 1e-5f) return target;
        return current + (diff > 0 ? max_delta : -max_delta);
    }

    float gravity_;
    float sensitivity_;
    bool snap_;
    float value_ = 0.0f;
    float raw_ = 0.0f;
};

}  // namespace dl
