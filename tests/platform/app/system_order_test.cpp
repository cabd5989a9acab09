#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"

namespace dl {
namespace {

// The app links every engine module, so every system of the table registers, in its order.
TEST(SystemOrder, EveryLinkedSystemComesInTheTablesOrder) {
    std::vector<std::string> names;
    for (const auto& f : system_factories()) names.push_back(f.name);
    const std::vector<std::string> expected(kSystemOrder.begin(), kSystemOrder.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace dl
