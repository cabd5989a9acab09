#pragma once
// quat_from_euler that remembers its last answer: the visible wheels of one axle, or a steering
// wheel held still, ask for the same turn several times. Angles are compared bit for bit (a NaN
// is then a key like any other), so the answer is always exactly what quat_from_euler gives.
#include <bit>
#include <cstdint>

#include "math/Math.h"

class EulerMemo {
public:
    dl::Quat operator()(float x, float y, float z) {
        const Key key{std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(z)};
        if (!valid_ || !(key == key_)) {
            rotation_ = dl::quat_from_euler(x, y, z);
            key_ = key;
            valid_ = true;
        }
        return rotation_;
    }

private:
    struct Key {
        std::uint32_t x = 0, y = 0, z = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    dl::Quat rotation_;
    bool valid_ = false;
};
