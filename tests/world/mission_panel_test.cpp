// The missions panel's line under the grid, shown once all twelve are done: on City and Harbour
// it says the next level is open; Mountain is the last level, so it says every level is cleared.
#include <gtest/gtest.h>

#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/Text.h"

#include "content_world.h"
#include "kit/Cases.h"

namespace {

struct MapLine : dl::test::Named {
    const char* line;
};

class MissionPanelLine : public testing::TestWithParam<MapLine> {};

TEST_P(MissionPanelLine, SaysWhatFinishingAllTwelveOpens) {
    const MapLine c = GetParam();
    content_world::Game game(content_world::real_content());
    ASSERT_TRUE(game.load(c.name)->done) << (game.log.empty() ? "" : game.log.back());
    dl::GameObject* label = game.engine.scene().find_path("/MissionCanvas/Panel/NextLevel/Label");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->get_component<dl::Text>(), nullptr);
    EXPECT_EQ(label->get_component<dl::Text>()->text, c.line);
}

INSTANTIATE_TEST_SUITE_P(Table, MissionPanelLine,
                         testing::Values(MapLine{{"City"}, "ALL TWELVE DONE: NEXT LEVEL OPEN"},
                                         MapLine{{"Harbour"}, "ALL TWELVE DONE: NEXT LEVEL OPEN"},
                                         MapLine{{"Mountain"}, "ALL TWELVE DONE: EVERY LEVEL CLEARED"}),
                         dl::test::case_name);

}  // namespace
