#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "vehicle/EulerMemo.h"

namespace {

bool same_bits(dl::Quat a, dl::Quat b) {
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z) && bits(a.w) == bits(b.w);
}

// The remembered turn must be exactly the one quat_from_euler gives for the angles asked now:
// a change of any one angle, however small, is a new turn.
TEST(EulerMemo, AnswersExactlyWhatQuatFromEulerGivesForEachRequest) {
    const dl::Vec3 requests[] = {{10, 20, 0},      {10, 20, 0},      {10, 20, 0.001f}, {10, 20.001f, 0.001f},
                                 {10.001f, 20.001f, 0.001f}, {10, 20, 0}, {10, 20, 0}};
    EulerMemo memo;
    for (const dl::Vec3& e : requests) {
        const dl::Quat expected = dl::quat_from_euler(e.x, e.y, e.z);
        EXPECT_TRUE(same_bits(memo(e.x, e.y, e.z), expected)) << e.x << ", " << e.y << ", " << e.z;
    }
}

}  // namespace
