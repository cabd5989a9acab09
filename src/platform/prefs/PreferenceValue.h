#pragma once
// How one saved value is held: its type and its 32 bits, so equality is exact (NaN included).
#include <cstdint>

namespace dl {

enum class PreferenceType : std::uint8_t { Int, Float };

struct PreferenceValue {
    PreferenceType type = PreferenceType::Int;
    std::uint32_t bits = 0;

    friend bool operator==(const PreferenceValue&, const PreferenceValue&) = default;
};

}  // namespace dl
