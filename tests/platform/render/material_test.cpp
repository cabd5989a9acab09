/*
 * Checks when renderers share a material and when a colour change stays with one of them.
 */
#include <gtest/gtest.h>

#include "render_test_support.h"

namespace {

using render_test::World;

TEST(Materials, RenderersSharingAMaterialSeeEachOthersColourChanges) {
    World w;
    auto& a = w.add_mesh({0, 0, 5}, render_test::box_mesh(), false, {1, 0, 0, 1});
    auto& b = w.add_mesh({1, 0, 5}, render_test::box_mesh(), false, {1, 0, 0, 1});
    // Both were given their colour after waking, each on its own material; joining matches them.
    a.set_shared_material(true);
    // Both are the same red at this point, so the second joins the material the first is using,
    // and the green set next through one shows on the other.
    b.set_shared_material(true);
    a.set_color({0, 1, 0, 1});
    EXPECT_EQ(b.material().color, (dl::Color{0, 1, 0, 1}));
}

TEST(Materials, AnOwnInstanceChangesAlone) {
    World w;
    auto& a = w.add_mesh({0, 0, 5});
    auto& b = w.add_mesh({1, 0, 5});
    ASSERT_TRUE(a.shared_material());
    ASSERT_EQ(&a.material(), &b.material()) << "equal white materials are shared from the start";
    // Leaving the shared material has to come before the colour change, or the blue would reach
    // the other renderer too.
    a.set_shared_material(false);
    a.set_color({0, 0, 1, 1});
    EXPECT_EQ(b.material().color, dl::Color::white());
    EXPECT_EQ(a.material().color, (dl::Color{0, 0, 1, 1}));
}

}  // namespace
