// The scene is left undrawn only under a page that truly covers the window: one plain, opaque,
// unclipped rectangle over all of it.
#include <gtest/gtest.h>

#include "render/DrawList2D.h"

#include "kit/Cases.h"

namespace {

struct CoverCase : dl::test::Named {
    float x0, y0, x1, y1;
    float alpha;
    std::uint32_t texture;
    int clip_w;
    bool one_triangle_twice;
    bool covers;
};

class CoveredWindow : public testing::TestWithParam<CoverCase> {};

TEST_P(CoveredWindow, OnlyAFullOpaqueRectangleHidesTheScene) {
    const CoverCase c = GetParam();
    dl::DrawList2D list;
    // A small label first, as a page's own pieces are drawn in the same list.
    for (dl::Vec2 p : {dl::Vec2{10, 10}, dl::Vec2{50, 10}, dl::Vec2{10, 30}, dl::Vec2{50, 30}}) list.vertices.push_back({p, {}, {1, 1, 1, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) list.indices.push_back(i);
    for (dl::Vec2 p : {dl::Vec2{c.x0, c.y0}, dl::Vec2{c.x1, c.y0}, dl::Vec2{c.x0, c.y1}, dl::Vec2{c.x1, c.y1}})
        list.vertices.push_back({p, {}, {0.1f, 0.1f, 0.2f, c.alpha}});
    if (c.one_triangle_twice)
        for (std::uint32_t i : {4u, 5u, 6u, 4u, 5u, 6u}) list.indices.push_back(i);
    else
        for (std::uint32_t i : {4u, 5u, 6u, 5u, 7u, 6u}) list.indices.push_back(i);
    list.commands.push_back({0, 0, 6});
    list.commands.push_back({c.texture, 6, 6, 0, 0, c.clip_w, c.clip_w ? 100 : 0});
    EXPECT_EQ(dl::covers_window(list, 800, 480), c.covers);
}

INSTANTIATE_TEST_SUITE_P(Table, CoveredWindow, testing::Values(
    CoverCase{{"FullOpaquePage"}, 0, 0, 800, 480, 1, 0, 0, false, true},
    CoverCase{{"PageLargerThanTheWindow"}, -20, -10, 900, 500, 1, 0, 0, false, true},
    CoverCase{{"SeeThroughPage"}, 0, 0, 800, 480, 0.9f, 0, 0, false, false},
    CoverCase{{"PageShortOfTheBottom"}, 0, 0, 800, 400, 1, 0, 0, false, false},
    CoverCase{{"TexturedPage"}, 0, 0, 800, 480, 1, 3, 0, false, false},
    CoverCase{{"ClippedPage"}, 0, 0, 800, 480, 1, 0, 100, false, false},
    CoverCase{{"HalfAPageTwice"}, 0, 0, 800, 480, 1, 0, 0, true, false}),
    dl::test::case_name);

}  // namespace
